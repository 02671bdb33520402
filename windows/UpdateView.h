#pragma once
#include "core/display/DisplayObjectContainer.h"
#include "core/events/Event.h"
#include "engine/core/Template.h"
#include "windows/FileReader.h"

#include <memory>
#include <string>

namespace Corvel::Core::Display {
class Stage;
}

namespace windows {

class LoadView;

// The view the stage shows while it downloads a newer level file. Pointer input on the whole
// stage is off from init() until the download has ended, however it ends.
class UpdateView : public Corvel::Core::Display::DisplayObjectContainer {
  public:
    static constexpr std::string_view ErrorTitle = "Network Error";
    static constexpr std::string_view ErrorText = "Please open the network to Update More game levels!";

    void init();
    void loadCompletedHandle(const std::string& C_Data);
    void loadErrorHandle();
    // Answers "init": the stage starts the view by name.
    bool call(std::string_view name, const engine::Value& arg) override;

    engine::Ref<Corvel::Core::Display::DisplayObject> Bg;
    engine::Ref<Corvel::Core::Display::DisplayObject> UpdateTxt;
    engine::Template<LoadView> Loading_Link;
    engine::Ref<LoadView> Loading_object;

  private:
    Corvel::Core::Display::Stage* owningStage() const;
    void startDownload();
    // Gives input back and tells the stage how it went; the stage disposes this view.
    void finish(std::int32_t success);

    // Released with the component at the end of the frame phase: the stage disposes this view
    // from inside the loader's callback.
    std::unique_ptr<FileReader> Http;
};

} // namespace windows
