#pragma once
// A headless interface: a World with a UiSystem reading an InputState that
// the test fills, one canvas, and helpers to place elements and move fingers.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace fc::test {

constexpr float kFrame = 1.0f / 60.0f;

class UiFixture : public ::testing::Test {
  protected:
    UiFixture() {
        Log::SetEcho(false);
        ui.SetInput(&input);
        input.windowSize = {1920.0f, 1080.0f};
        canvasObject.AddComponent<RectTransform>();
        canvas = &canvasObject.AddComponent<Canvas>();
    }

    // An element under `parent` (the canvas when null) anchored at one point.
    RectTransform& Element(const std::string& name, Vec2 anchor, Vec2 size,
                           Vec2 position = Vec2(0.0f), GameObject* parent = nullptr) {
        GameObject& o =
            world.CreateObject(name, &(parent != nullptr ? *parent : canvasObject).transform);
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetFixed(anchor, size, position);
        return rt;
    }

    // One frame with the events pushed since the last one.
    void Frame() {
        driver.StepFrames(1, kFrame);
        input.BeginFrame();
    }

    void Push(int64_t id, PointerPhase phase, Vec2 at) {
        Vec2 delta = last_.count(id) != 0 ? at - last_[id] : Vec2(0.0f);
        last_[id] = at;
        input.Push({id, phase, at, delta});
    }
    void Down(int64_t id, Vec2 at) { Push(id, PointerPhase::Down, at); }
    void Move(int64_t id, Vec2 at) { Push(id, PointerPhase::Move, at); }
    void Up(int64_t id, Vec2 at) { Push(id, PointerPhase::Up, at); }

    World world;
    UiSystem& ui = world.AddSystem<UiSystem>();
    HeadlessDriver driver{world};
    InputState input;
    GameObject& canvasObject = world.CreateObject("Canvas");
    Canvas* canvas = nullptr;

  private:
    std::map<int64_t, Vec2> last_;
};

}  // namespace fc::test
