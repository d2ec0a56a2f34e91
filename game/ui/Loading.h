#pragma once
// The loading screen: starts a scene load in the background and shows its
// progress as "NN %" (at least two digits) and a filling bar. The gameplay
// scene and the main menu use the same component.
//
// Fields set in the scene: loadingText (may be absent: then neither the text
// nor the bar is updated), loadingBar (a Filled image).

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace fc {

class Loading : public Component {
  public:
    Handle<Text> loadingText;
    Handle<UiImage> loadingBar;
    std::shared_ptr<SceneLoad> asyn;  // the running background load; null before Level
    bool isLoading = false;           // set once a load has been started

    // Starts loading the scene with build index `index` (or named `levelName`)
    // in the background; when it finishes it replaces every loaded scene.
    // An unknown scene leaves nothing running (the scene manager logs it).
    void Level(int index);
    void Level(const std::string& levelName);

    // The progress line for a progress of 0..1 (outside: clamped; NaN: 0):
    // the nearest whole percent, two digits at least, then " %": "07 %", "100 %".
    static std::string PercentText(float progress);

  protected:
    void OnUpdate() override;
};

}  // namespace fc
