#pragma once
// Drives a list's scroll bar toward a target value k (0..1): the next and
// previous buttons step k by ScrollSteps, and the bar glides toward k every
// frame, closing a tenth of the gap per frame. With IsAutoScroll set it also
// steps on its own every slideDelay seconds of game time: four steps forward
// (index 1 to 5), one interval's rest, four steps back, and so on forever.
//
// When enabled: n = count - 1 and ScrollSteps = scrollsteps + 1 / n. With
// count 1 the step is endless, so every step sends k to 0 or 1; k is kept
// within 0..1 and a step that is not a number leaves it where it is.
//
// Fields set in the scene: ScrollBar, count, scrollsteps, IsAutoScroll,
// slideDelay [s; negative or not a number counts as 0].

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ScrollBar.h"

namespace fc {

class AutoScrolling : public Component {
  public:
    static constexpr float kGlideShare = 0.1f;  // of the gap closed per frame
    static constexpr int32_t kLastIndex = 5;    // the stepper's turning points: 1 and 5

    Handle<fc::ScrollBar> ScrollBar;
    int32_t count = 0;         // items in the list
    float scrollsteps = 0.0f;  // added to the computed step
    float ScrollSteps = 0.0f;  // computed when enabled
    float n = 0.0f;            // count - 1, computed when enabled
    float k = 0.0f;            // the bar's target [0..1]
    bool ButtonClicked = false;
    bool IsAutoScroll = false;
    float slideDelay = 0.0f;
    int32_t index = 1;  // the automatic stepper's position, 1..5

    void NextButton();
    void PreviousButton();
    // For the list's drag: the player's drag takes over from the glide.
    void ContentDrag();
    void AutoNext();
    void AutoBack();

  protected:
    void OnEnable() override;
    void OnUpdate() override;

  private:
    void StepTarget(float by);
    float Delay() const;
    void InvokeAutoNext();
    void InvokeAutoBack();

    // Delayed calls carry the generation they were made in; cancelling
    // moves the generation on, so the pending ones do nothing.
    uint32_t autoNextGeneration_ = 0;
    uint32_t autoBackGeneration_ = 0;
};

}  // namespace fc
