#pragma once
#include "core/display/DisplayObject.h"
#include "engine/core/Template.h"

#include <string_view>

namespace net {
class UHttp;
}
namespace Corvel::Core::Display {
class DisplayObjectContainer;
class SimpleButton;
namespace Anim {
class AnimScale;
}
} // namespace Corvel::Core::Display
namespace Corvel::Core::Fonts {
class MoveImageTxt;
}

namespace promotion {

// The floating advert for another app of ours: a pulsing icon over a scrolling line of text.
// The server's configuration names the app; once its icon is loaded the pages and windows show
// the widget in their corner, and a press opens the app's store page and retires the widget for
// that app for good.
class FlowAds : public Corvel::Core::Display::DisplayObject {
  public:
    // Set in the scene.
    engine::Template<Corvel::Core::Fonts::MoveImageTxt> Fonts_link;
    engine::Ref<Corvel::Core::Display::SimpleButton> Btn;
    engine::Ref<Corvel::Core::Display::Anim::AnimScale> ImageAnim;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> appInfo;

    // The icon loader: none until the first load starts, then kept, so a failed load is not
    // tried again in this process.
    engine::Ref<net::UHttp> Http;
    // The icon is in and the widget is ready to show.
    bool loadAds = false;

    // The text window clipped by the mask of appInfo, in Flash pixels.
    static constexpr float TextShowWidth = 120;
    static constexpr float TextShowHeight = 25;

    // The stage calls it after adding the widget; the work is done when the object starts.
    void Init() {}
    // At Flash (xx, yy) when ready and the network is up; starts the first load otherwise.
    void ShowFlowAds(float xx, float yy);
    void HideFlowAds();
    // A promoted app is configured, not retired, and the network is up.
    bool CanShow() const;
    void CheckImage();
    // Rebuilds the scrolling text from the game data's flowAppInfo.
    void UpdateFlowInfo();
    void ShowApp(bool Show);
    void PressFlowAdsHandle();
    void loadCompletedHandle();
    void loadErrorHandle();

    void onStart() override;
    // Answers "Init", "ShowFlowAds" (a list of x and y), "HideFlowAds" and "ShowApp" (a bool).
    bool call(std::string_view name, const engine::Value& arg) override;

  private:
    void showIcon();
    void buildAppInfoText();
    void armButton(bool armed);
    engine::Ref<Corvel::Core::Fonts::MoveImageTxt> appInfoText;
};

} // namespace promotion
