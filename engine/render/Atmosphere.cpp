/*
 * Checks a place's sky and fog settings and registers the component with the world's RenderSystem
 * while it is enabled. Usable answers from a cached verdict and runs Validate only when the field
 * values have changed. Without a RenderSystem, the enable and disable hooks do nothing.
 */
#include "engine/render/Atmosphere.h"

#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace fc {

namespace {

bool ColorInRange(Vec3 c) {
    for (int i = 0; i < 3; ++i) {
        // Written so that NaN fails too.
        if (!(c[i] >= 0.0f && c[i] <= Atmosphere::kMaxColor)) return false;
    }
    return true;
}

}  // namespace

bool Atmosphere::Validate(std::string& why) const {
    const struct {
        const char* name;
        Vec3 value;
    } colors[] = {{"skyTopColor", skyTopColor},
                  {"skyHorizonColor", skyHorizonColor},
                  {"skyGroundColor", skyGroundColor},
                  {"sunGlow", sunGlow},
                  {"fogColor", fogColor}};
    for (const auto& c : colors) {
        if (!ColorInRange(c.value)) {
            why = std::string(c.name) + " has a channel outside 0..4";
            return false;
        }
    }
    // The negated tests also refuse NaN, since every comparison with it is false. Fog limits hold
    // even when fogEnabled is false.
    if (!(fogStart >= 0.0f && fogStart < kMaxFogDistance)) {
        why = "fogStart is outside 0..100000 m";
        return false;
    }
    // Equal distances fail: fogStart 40 with fogEnd 40 is refused.
    if (!(fogEnd > fogStart && fogEnd <= kMaxFogDistance)) {
        why = "fogEnd is not above fogStart and at most 100000 m";
        return false;
    }
    return true;
}

bool Atmosphere::Usable() const {
    // The raw bytes of the fields name the set of values; a change re-checks.
    const Vec3 colors[] = {skyTopColor, skyHorizonColor, skyGroundColor, sunGlow, fogColor};
    const float fog[] = {fogStart, fogEnd, fogEnabled ? 1.0f : 0.0f};
    std::string key(sizeof colors + sizeof fog, '\0');
    std::memcpy(key.data(), colors, sizeof colors);
    std::memcpy(key.data() + sizeof colors, fog, sizeof fog);
    // Comparing bytes lets an unchanged NaN match its earlier key, so its refusal is not logged on
    // every call. The cached key starts empty and a built key never is, so the first call always
    // validates.
    if (key == checkedKey_) return checkedUsable_;
    checkedKey_ = std::move(key);
    std::string why;
    checkedUsable_ = Validate(why);
    if (!checkedUsable_) {
        Log::Error("Atmosphere '" + GetObject().name + "' refused: " + why +
                   "; the camera's sky and fog are drawn");
    }
    return checkedUsable_;
}

void Atmosphere::OnEnable() {
    if (auto* rs = GetWorld().GetSystem<RenderSystem>()) rs->Add(*this);
}

void Atmosphere::OnDisable() {
    if (auto* rs = GetWorld().GetSystem<RenderSystem>()) rs->Remove(*this);
}

void Atmosphere::OnDestroy() {
    OnDisable();
}

}  // namespace fc
