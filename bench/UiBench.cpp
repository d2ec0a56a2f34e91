// Interface frame cost: a phone HUD's worth of buttons, bars, labels and a
// drag surface, laid out, routed and batched every frame.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/AllocCounter.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DragSurface.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace {

// Hangs a new object with a RectTransform under `parent`. Callers hold the returned reference
// while they add an image, a button or text to the same object through GetObject(), so it has to
// stay valid across later AddComponent calls.
fc::RectTransform& Element(fc::World& world, fc::GameObject& parent, fc::Vec2 anchor, fc::Vec2 size,
                           fc::Vec2 position) {
    fc::GameObject& o = world.CreateObject("Element", &parent.transform);
    auto& rt = o.AddComponent<fc::RectTransform>();
    rt.SetFixed(anchor, size, position);
    return rt;
}

// 16 labelled buttons, 6 filled bars, a round timer, 20 text lines and an aim surface.
void BuildHud(fc::World& world) {
    fc::GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<fc::RectTransform>();
    canvas.AddComponent<fc::Canvas>();
    fc::RectTransform& aim = Element(world, canvas, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // The surface has zero size of its own, so its extent comes from the anchors: spreading them
    // from the corner to (0.5, 1) covers the left half of the canvas at full height.
    aim.anchorMax = {0.5f, 1.0f};
    aim.GetObject().AddComponent<fc::DragSurface>();
    for (int i = 0; i < 16; ++i) {
        int column = i % 4;
        int row = i / 4;
        // Offsets run inwards from the anchor at (1, 0), four buttons to a row: button 5 is column
        // 1, row 1, at (-270, 270). Steps of 150 leave a gap of 20 between buttons 130 wide.
        fc::Vec2 pos(-120.0f - 150.0f * static_cast<float>(column),
                     120.0f + 150.0f * static_cast<float>(row));
        fc::RectTransform& b = Element(world, canvas, {1.0f, 0.0f}, {130.0f, 130.0f}, pos);
        b.GetObject().AddComponent<fc::UiImage>();
        b.GetObject().AddComponent<fc::Button>();
        fc::RectTransform& label =
            Element(world, b.GetObject(), {0.5f, 0.5f}, {130.0f, 40.0f}, {0.0f, 0.0f});
        label.GetObject().AddComponent<fc::Text>().text = "Button " + std::to_string(i);
    }
    for (int i = 0; i < 6; ++i) {
        fc::RectTransform& bar = Element(world, canvas, {0.0f, 1.0f}, {400.0f, 24.0f},
                                         {40.0f, -40.0f - 40.0f * static_cast<float>(i)});
        auto& fill = bar.GetObject().AddComponent<fc::UiImage>();
        fill.type = fc::ImageType::Filled;
        // Runs from 0.15 to 0.90, so no bar is quite empty or full.
        fill.fillAmount = 0.15f * static_cast<float>(i + 1);
    }
    fc::RectTransform& timer =
        Element(world, canvas, {0.5f, 1.0f}, {120.0f, 120.0f}, {0.0f, -100.0f});
    auto& round = timer.GetObject().AddComponent<fc::UiImage>();
    round.type = fc::ImageType::Filled;
    round.fillMethod = fc::FillMethod::Radial360;
    round.fillAmount = 0.7f;
    for (int i = 0; i < 20; ++i) {
        fc::RectTransform& line = Element(world, canvas, {0.5f, 0.5f}, {600.0f, 40.0f},
                                          {0.0f, 400.0f - 40.0f * static_cast<float>(i)});
        line.GetObject().AddComponent<fc::Text>().text = "Kills 12  Head shots 3";
    }
}

void HudFrame(benchmark::State& state) {
    fc::Log::SetEcho(false);
    fc::World world;
    fc::InputState input;
    auto& ui = world.AddSystem<fc::UiSystem>();
    ui.SetInput(&input);
    BuildHud(world);
    // These frames run before the count starts, which keeps first-time work such as the first
    // layout out of the figures.
    fc::HeadlessDriver(world).StepFrames(3, 1.0f / 60.0f);
    // A finger held down on the aim surface, dragging every frame.
    input.Push({1, fc::PointerPhase::Down, {300.0f, 500.0f}, {0.0f, 0.0f}});
    // The press gets a frame of its own, so the loop pushes nothing but moves of the same pointer,
    // 1.
    world.Frame(1.0f / 60.0f);
    float x = 300.0f;
    uint64_t frames = 0;
    uint64_t before = fc::bench::AllocationCount();
    for (auto _ : state) {
        input.BeginFrame();
        // Steps of +8 and -8 take turns: x goes 300, 308, 300 and so on, so the finger moves every
        // frame yet never drifts away, however many iterations run.
        float dx = (frames % 2 == 0) ? 8.0f : -8.0f;
        x += dx;
        input.Push({1, fc::PointerPhase::Move, {x, 500.0f}, {dx, 0.0f}});
        world.Frame(1.0f / 60.0f);
        ++frames;
    }
    uint64_t allocs = fc::bench::AllocationCount() - before;
    // Average per frame of everything counted between the two readings, the input push included.
    state.counters["allocs"] = static_cast<double>(allocs) / static_cast<double>(frames);
    size_t triangles = ui.DrawList().indices.size() / 3;
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["batches"] = static_cast<double>(ui.DrawList().batches.size());
}
BENCHMARK(HudFrame)->Name("Ui/HudFrame")->Unit(benchmark::kMicrosecond);

}  // namespace
