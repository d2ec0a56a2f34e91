#pragma once
// The mission-complete screen. On its first activation (once per scene
// load) it pays the mission's rewards, unlocks the next mission, shows
// cash, gold and 0 to 3 stars, and stops game time:
//   cash  = kills x m x 50, m = head shots when at least 1, else 1
//   gold  = 5 x head shots, or 2 x kills without head shots
//   stars = b - c: b = 1 up to 30 hit points, 2 up to 70, 3 above;
//           c = 1 with fewer than 2 head shots
// Restart reloads the mission; next and home both go to the start-up scene.
//
// Fields set in the scene: stars (the star images in display order, at
// least three, inactive at first: the step only activates them), cashText,
// goldText.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace fc {

class MissionCompleted : public Component {
  public:
    struct Reward {
        int32_t cash = 0;
        int32_t gold = 0;
        int stars = 0;  // 0..3
    };

    std::vector<Handle<UiImage>> stars;
    Handle<Text> cashText;
    Handle<Text> goldText;
    int32_t currentMission = 0;   // read in the reward step
    int32_t unlockedMission = 0;  // read, and raised, in the reward step
    int32_t gold = 0;             // the rewards of the reward step
    int32_t cash = 0;

    // The rewards for `kills` and `headShots` (counts, negative read as 0)
    // with `hitPoints` left (NaN counts as the middle band). Amounts beyond
    // 32 bits stop at the largest value.
    static Reward ComputeReward(int kills, int headShots, float hitPoints);

    void OnRestartButtonClick();
    void OnNextButtonClick();
    void OnHomeButtonClick();

  protected:
    void OnCreate() override;

  private:
    void UnlockNextMission();
    void ShowStars(int count);
};

}  // namespace fc
