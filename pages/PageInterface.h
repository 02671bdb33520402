#pragma once
#include "core/display/AdapteInterface.h"
#include "core/utils/ParamTable.h"

#include <cstdint>
#include <string>

namespace Corvel::Core::Display {
class DisplayObjectContainer;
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
    void FeedBackHandle();
    void FaceBookHandle();

    // One banner over the page at a time. Without fontPara the banner's own layout is used.
    void ShowTip(const std::string& fontName, const std::string& text,
                 const Corvel::Core::Utils::ParamTable& fontPara = {});

    // The recommendation and rating prompts; unforced offers may decline by their own rules.
    virtual void showTuijianApp(bool /*force*/) {}
    virtual void ShowPopUpRate(bool /*force*/) {}

    PageInterface* asPage() override { return this; }
    // Answers "OnInit" (the page number), "OnShow" (the parameters) and "GLdraw".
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
