#pragma once
// Opens and closes a panel: the interface's stand-in for an animator with
// one bool. While closed the panel's object is inactive; opening activates
// it and plays the open motion, closing plays it back and then deactivates
// the object. Put it on the panel's root object, the one shown and hidden.
//
// Open or close with SetOpen(bool) or SetBool(parameter, bool); the
// `isOpen` field is the state to start in and is kept current. Time is game
// time unless useUnscaledTime (menus shown while the game is paused).
//
// Designer fields (defaults):
//   isOpen           start state                                 false
//   openParameter    name SetBool/GetBool answer to              "Open"
//   motion           Instant, Slide or Scale                      Scale
//   duration         seconds of a full open or close  [Limit: >= 0]  0.25
//   closedOffset     Slide: anchoredPosition offset when closed  (0, -1080) canvas units
//   useUnscaledTime  run while time is paused                     true

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fc {

enum class PanelMotion { Instant, Slide, Scale };

class PanelAnimator : public Component {
  public:
    bool isOpen = false;
    std::string openParameter = "Open";
    PanelMotion motion = PanelMotion::Scale;
    float duration = 0.25f;
    Vec2 closedOffset{0.0f, -1080.0f};
    bool useUnscaledTime = true;

    void SetOpen(bool open);
    // Animator-style access; other names are ignored (false).
    void SetBool(const std::string& parameter, bool value);
    bool GetBool(const std::string& parameter) const;
    // 0 closed .. 1 open.
    float Openness() const { return openness_; }

  protected:
    void OnCreate() override;
    void OnUpdate() override;

  private:
    void Apply();

    float openness_ = 0.0f;
    Vec2 openPosition_{0.0f};
    Vec3 openScale_{1.0f};
};

}  // namespace fc
