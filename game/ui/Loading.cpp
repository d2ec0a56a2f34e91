#include "game/ui/Loading.h"

#include <cmath>
#include <cstdio>

#include "engine/core/World.h"

namespace fc {

void Loading::Level(int index) {
    isLoading = true;
    asyn = GetWorld().Scenes().LoadSceneAsync(index);
}

void Loading::Level(const std::string& levelName) {
    isLoading = true;
    asyn = GetWorld().Scenes().LoadSceneAsync(levelName);
}

std::string Loading::PercentText(float progress) {
    // NaN fails both comparisons and reads as nothing loaded yet.
    float p = progress >= 0.0f ? progress : 0.0f;
    if (p > 1.0f) p = 1.0f;
    char line[16];
    std::snprintf(line, sizeof line, "%02ld %%", std::lround(p * 100.0f));
    return line;
}

void Loading::OnUpdate() {
    Text* text = loadingText.Get();
    if (text == nullptr || !isLoading) return;
    // A load the scene manager refused has no handle: nothing to show.
    const float p = asyn ? asyn->progress : 0.0f;
    text->text = PercentText(p);
    if (UiImage* bar = loadingBar.Get()) bar->fillAmount = p;
}

}  // namespace fc
