#pragma once
#include "core/utils/ParamTable.h"
#include "engine/core/Template.h"
#include "windows/WindowsBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace windows {

class PopupRow;
class wintop;
class wintopMess;
class wincenterbutton;
class winButtomButton;
class winImageload;

// One row of a popup: its kind (0 title, 1 message, 2 centre button, 3 bottom button,
// 4 downloaded image), which art it shows and the name its button reports.
struct poppara {
    std::int32_t type = 0;
    std::int32_t title_id = 0;
    std::string ButtonName;
    std::string imageurl;
};

// The generic window: a centred stack of rows; reports the pressed button's name to its page
// (PopUpCloseHandle) once it has closed.
class Popup : public WindowsBase {
  public:
    Popup();

    void Init(const std::vector<poppara>& popAry);
    void DoButtonHandle(const std::string& Name);
    void WindowsOut(const std::string& Type) override;
    void Dispose() override;

    engine::Template<wintop> wintop_link;
    engine::Template<wintopMess> wintopMess_link;
    engine::Template<wincenterbutton> wincenterbutton_link;
    engine::Template<winButtomButton> winButtomButton_link;
    engine::Template<winImageload> winImageload_link;

    std::int32_t window_width = 220;
    float init_y = 0;
    std::vector<engine::Ref<PopupRow>> ObjAry;

  private:
    PopupRow* makeRow(std::int32_t type);
    void addRow(const poppara& record);
    void centreStack();
    void coverVisibleArea();
};

} // namespace windows
