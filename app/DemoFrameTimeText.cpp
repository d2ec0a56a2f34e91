/*
 * Rewrites the Text on its own object with the smoothed frame time, at most once per
 * refreshSeconds of unscaled time.
 */
#include "app/DemoFrameTimeText.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace fc {

void DemoFrameTimeText::OnUpdate() {
    const Time& time = GetTime();
    if (time.unscaledTime < nextRefresh_ || time.smoothFrameTime < 1e-4f) return;
    nextRefresh_ = time.unscaledTime + refreshSeconds;
    auto* text = GetObject().GetComponent<Text>();
    if (text == nullptr) return;
    // 0.02 s becomes 20 ms and reads "frame 20.0 ms (50 fps)".
    float ms = time.smoothFrameTime * 1000.0f;
    char line[64];
    std::snprintf(line, sizeof line, "frame %.1f ms (%.0f fps)", ms, ms > 0.0f ? 1000.0f / ms : 0.0f);
    text->text = line;
}

}  // namespace fc
