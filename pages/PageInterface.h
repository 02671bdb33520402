#pragma once
#include "core/display/AdapteInterface.h"
#include "core/utils/ParamTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Core::Display {
class DisplayObjectContainer;
}
namespace windows {
class Popup;
struct poppara;
} // namespace windows
namespace net {
class UHttp;
}

// The base of every page: the life-cycle hooks the page manager calls by name, the sound and
// music switches, the feedback and social buttons, the tip banner and the prompt hooks.
class PageInterface : public Corvel::Core::Display::AdapteInterface {
  public:
    std::int32_t PAGE_INDEX = 0;
    std::string PageName = "PageInterface";
    // False until the page's own OnShow has run once.
    bool init = false;
    // Holder of tip banners, made on the first ShowTip.
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> TipContainer;

    // The page becomes its own display root.
    virtual void OnInit(std::int32_t pageIndex);
    // The page becomes the screen adaptation's current page.
    virtual void OnShow(const Corvel::Core::Utils::ParamTable& Para);
    void Dispose() override;
    // Post-render drawing; nothing enables it in this game.
    virtual void GLdraw() {}

    // Apply the game data's switches to the stage's managers.
    void MusicSelectHandle();
    void SoundSelectHandle();
    // The one sound switch of the pages: effects and music go off and on together, so the
    // switch silences the game.
    void flipSoundSwitch();
    void FeedBackHandle();
    void FaceBookHandle();

    // One banner over the page at a time. Without fontPara the banner's own layout is used.
    void ShowTip(const std::string& fontName, const std::string& text,
                 const Corvel::Core::Utils::ParamTable& fontPara = {});

    // --- the rating and recommendation prompts (pages/PageInterfacePrompts.cpp) ---------------
    // The open prompt, at most one per page, and the download of the recommended app's icon.
    engine::Ref<windows::Popup> PopupObj;
    engine::Ref<net::UHttp> DownLoadHttp;
    // Rate-limited by saved time stamps; a yes takes the slot.
    bool EnablePopRate();
    bool EnablePopTui();
    // The recommended app is configured and not yet opened from the prompt.
    bool enableTuijian();
    // iPhone only. `Show` true skips the random draw; the pages offer with false.
    virtual void ShowPopUpRate(bool Show);
    void ShowThanksPop();
    // Shown once its icon is cached; until then the icon is downloaded.
    virtual void showTuijianApp(bool Show);
    void viewTuijianApp();
    void DownLoadTuijianIcon(const std::string& IconName);
    void DownLoadCompletedHandle();
    void DownloadErrorHandle();
    // The popup's answer ("like", "nolike", "view", "close"), once it has closed.
    void PopUpCloseHandle(const std::string& ButtonName);

  private:
    void openPrompt(const std::vector<windows::poppara>& rows);
    void releaseDownload();
    // Answers "PopUpCloseHandle" (the button name) for call().
    bool callPrompt(std::string_view name, const engine::Value& arg);

  public:
    // --- end of the prompts ------------------------------------------------------------------

    PageInterface* asPage() override { return this; }
    // Answers "OnInit" (the page number), "OnShow" (the parameters), "GLdraw" and the prompts' names.
    bool call(std::string_view name, const engine::Value& arg) override;

  protected:
    void playButtonSound() const;
    // Offers one of the two prompts: the recommendation 6 times in 10, the rating 4 in 10.
    void offerPrompt();
    // Shows the stage's cross-promotion widget at a Flash position (Stage::FlowAdsObject).
    void showFlowAds(float x, float y) const;

  private:
    Corvel::Core::Display::DisplayObjectContainer& tipContainer();
};
