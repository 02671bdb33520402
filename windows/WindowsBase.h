#pragma once
#include "core/display/AdapteInterface.h"
#include "core/display/Sprite.h"
#include "core/utils/ParamTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace windows {

// Base of every window over a page: an id in the registry of open windows, an opening and a
// closing animation, and the hooks WindowsIn / WindowsOut called by name when each ends.
//
// A window derives from it, overrides the hooks it needs, and calls Init at the end of its own
// set-up. Its answer reaches its page from WindowsOut, after the closing animation.
class WindowsBase : public Corvel::Core::Display::AdapteInterface {
  public:
    enum class AnimType : std::int32_t {
        ScaleFrom_SmallToBig = 0,
        ScaleFrom_BigToSmall = 1,
        MoveFrom_RightToLeft = 2,
        MoveTo_LeftToRight = 3,
        MoveTo_RightToLeft = 4,
        MoveFrom_TopToButtom = 5,
        MoveTo_ButtomToTop = 6,
        FadeToZeroAndScaleToBiger = 7,
    };
    enum class RegistrationPoint : std::int32_t { left = 0, center = 1 };
    using EaseType = Corvel::Core::Display::Sprite::EaseType;

    // Ordinary windows take ids 0-19; the tip has its own.
    static constexpr std::int32_t OrdinaryIdCount = 20;
    static constexpr std::int32_t TipWindow_Id = 25;

    std::int32_t WinId() const { return _win_id; }
    void setWinInAnimType(AnimType value) { _win_inanimtype = value; }
    void setWinOutAnimType(AnimType value) { _win_outanimtype = value; }
    float WinInTimes() const { return _win_intimes; }
    void setWinInTimes(float value) { _win_intimes = value; }
    float WinInDelays() const { return _win_indelays; }
    void setWinInDelays(float value) { _win_indelays = value; }
    float WinOutTimes() const { return _win_outtimes; }
    void setWinOutTimes(float value) { _win_outtimes = value; }
    float WinOutDelays() const { return _win_outdelays; }
    void setWinOutDelays(float value) { _win_outdelays = value; }
    EaseType easeintype() const { return _easeintype; }
    void setEaseintype(EaseType value);
    EaseType easeouttype() const { return _easeouttype; }
    void setEaseouttype(EaseType value);
    void setRegistrationpoint(RegistrationPoint value) { _registrationpoint = value; }

    // Id < 20 draws a free ordinary id; any other id is taken as it is. HasPara keys: "Show"
    // (default true: open now) and "ShowPara" (passed to WindowsIn).
    void Init(std::int32_t Id, const Corvel::Core::Utils::ParamTable& HasPara = {});
    void ShowWindow(const std::string& Para);
    void HideWindow(const std::string& Type);
    // The closing animation has begun: the window's answer is on its way to the page.
    bool closing() const { return hiding; }
    // Run when the opening / closing animation has ended.
    virtual void WindowsIn(const std::string& para);
    virtual void WindowsOut(const std::string& Type);

    // Leaves the registry and destroys the window; no closing animation.
    void Dispose() override;
    // Answers "WindowsIn" and "WindowsOut", the names the animations call.
    bool call(std::string_view name, const engine::Value& arg) override;

    static int GetWinNum();
    // The windows in the registry, oldest first (the host's drive mode reports them).
    static std::vector<WindowsBase*> OpenWindows();
    static bool ContainWindow(const WindowsBase* window);
    static bool ContainWindow(std::int32_t Id);
    static bool RemoveWindow(WindowsBase* window);
    static bool RemoveWindow(std::int32_t Id);
    // The free ordinary ids, in the order they will be drawn from.
    static const std::vector<std::int32_t>& freeIds() { return _win_ids; }

  protected:
    void disposeAsChild() override;

  private:
    static std::vector<std::int32_t> initialIds();
    void takeId(std::int32_t Id);
    void returnId();
    void leavePool();
    // The width a horizontal slide travels, by where the window's origin lies.
    float slideDistance() const;
    engine::Value tweenArgs(EaseType ease, float time, float delay, std::string_view hook,
                            const std::string& hookArg);

    static inline std::vector<std::int32_t> _win_ids = initialIds();
    static inline std::vector<engine::Ref<WindowsBase>> _winpool;

  public:
    // The free ids and the open windows as a fresh process has them.
    static void reset() {
        _win_ids = initialIds();
        _winpool.clear();
    }

  private:
    std::int32_t _win_id = -1;
    AnimType _win_inanimtype = AnimType::ScaleFrom_SmallToBig;
    AnimType _win_outanimtype = AnimType::ScaleFrom_BigToSmall;
    float _win_intimes = 0.4f;
    float _win_indelays = 0;
    float _win_outtimes = 0.4f;
    float _win_outdelays = 0.1f;
    EaseType _easeintype = EaseType::easeOutBack;
    EaseType _easeouttype = EaseType::easeInBack;
    RegistrationPoint _registrationpoint = RegistrationPoint::center;
    bool registered = false;
    bool hiding = false;
};

} // namespace windows
