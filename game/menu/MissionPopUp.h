#pragma once
// The mission selection's pop-up: the panel that grows out of a tapped tile,
// its title, its background picture and its play button. A plain record
// owned by MissionSelection and set up in the scene.
//
// Positions are canvas units (the pivot of the panel on its canvas); z is
// carried along and never shown. Scales multiply the panel's localScale.

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace fc {

struct MissionPopUp {
    Handle<GameObject> PopUp;  // the panel; carries a RectTransform
    Handle<Text> titleText;
    Handle<UiImage> bgImage;
    Handle<GameObject> playButton;
    // The growth lasts 1 / speed seconds of game time. [Limit: > 0; else it never completes]
    float speed = 1.0f;
    Vec3 startPosition{0.0f};  // the tapped tile's position, set on every tap
    Vec3 endPosition{0.0f};    // where the panel rests, taken once
    Vec3 startScale{0.0f};     // (0, 0, 0) from every tap
};

}  // namespace fc
