// Render/GameFrame: one whole frame of mission 1 as a player sees it, 1280x720
// through the offscreen video driver: the level and its scenery, the
// player's weapon, soldiers, an aircraft and the HUD, each frame finished
// (glFinish) before the clock stops. The world is started as the app starts
// a mission (the game's start, the interface and renderer systems), and the
// scripted player plays until living soldiers and an aircraft are in view.
// Counters: `p50_ms`, `p99_ms` and `max_ms`, the median, 99th percentile and
// worst of the measured frames (wall time); `hud_ms`, the HUD's cost (median
// render of the same moment with its layer attached less detached, drawn in
// turns), and `hud_share` of the frame; the scene's draw calls and visible
// instances; `raster_cpu_ms`, the processor time per frame of the software
// rasteriser's threads (Linux only, 0 elsewhere or on a hardware driver):
// steadier than the wall time on a busy machine; `layer_ms`, the plainest
// whole-window pass (a clear and one window-sized rectangle of plain colour
// through the renderer's 2D path, finished), which follows the host's speed,
// and `frame_layers`, the frame's cost in such passes (medians, drawn in
// turns with the frame): comparable across the host's fast and slow spells,
// and across builds whose 2D path is the same. Skipped without an OpenGL
// context.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/FrameTimes.h"
#include "bench/OffscreenContext.h"
#include "content/scenes/GameStart.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/Window.h"
#include "game/air/AircraftController.h"
#include "game/enemies/Kestrion_AIController.h"
#include "game/mission/GameController.h"
#include "game/mission/GameVocabulary.h"
#include "game/player/AutoPlayer.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kLongestLeadIn = 60.0;  // game seconds to reach the busy moment
constexpr int kSoldiersWanted = 2;

// Draws only while open, so the lead-in to the measured moment plays at
// simulation speed.
class GatedRenderer final : public fc::Renderer {
  public:
    explicit GatedRenderer(std::unique_ptr<fc::GlRenderer> gl) : gl_(std::move(gl)) {}
    bool open = false;
    void Draw(const fc::RenderFrame& frame) override {
        if (open) gl_->Draw(frame);
    }
    void DrawShadows(const fc::RenderFrame& frame) override {
        if (open) gl_->DrawShadows(frame);
    }
    bool ReadPixels(fc::Image& out) override { return gl_->ReadPixels(out); }
    const char* Name() const override { return gl_->Name(); }
    int DrawCalls() const override { return gl_->DrawCalls(); }
    void Finish() override { gl_->Finish(); }

  private:
    std::unique_ptr<fc::GlRenderer> gl_;
};

// Inside the view volume of the last built frame and nearer than its fog's end.
bool InView(const fc::RenderFrame& f, fc::Vec3 p) {
    fc::Vec4 c = f.viewProjection * fc::Vec4(p, 1.0f);
    if (c.w <= 0.1f || std::abs(c.x) > c.w || std::abs(c.y) > c.w) return false;
    return !f.fog || glm::length(p - f.cameraPosition) < f.fogEnd;
}

int SoldiersInView(const fc::World& world, const fc::RenderFrame& f) {
    std::vector<fc::Kestrion_AIController*> soldiers;
    world.FindAll(soldiers);
    int n = 0;
    for (const fc::Kestrion_AIController* s : soldiers) {
        fc::Vec3 chest = s->GetObject().transform.Position() + fc::Vec3(0.0f, 1.2f, 0.0f);
        if (!s->life.isDead && InView(f, chest)) ++n;
    }
    return n;
}

// A flying aircraft (the director parks the idle ones inactive).
bool AircraftInView(const fc::World& world, const fc::RenderFrame& f) {
    std::vector<fc::AircraftController*> aircraft;
    world.FindAll(aircraft);
    for (const fc::AircraftController* a : aircraft) {
        if (InView(f, a->GetObject().transform.Position())) return true;
    }
    return false;
}

void AttachAutoPlayer(fc::World& world) {
    if (world.FindFirst<fc::AutoPlayer>() != nullptr) return;
    fc::GameController* gc = fc::GameController::Instance();
    fc::GameObject* player = gc != nullptr ? gc->FPSMAIN.Get() : nullptr;
    if (player != nullptr) player->AddComponent<fc::AutoPlayer>();
}

// Plays until the moment the case measures; false when it never comes.
bool ReachBusyMoment(fc::World& world, fc::RenderSystem& render) {
    for (int i = 0; i * static_cast<double>(kFrame) < kLongestLeadIn; ++i) {
        world.Frame(kFrame);
        AttachAutoPlayer(world);
        const fc::RenderFrame& f = render.LastFrame();
        if (f.hasCamera && AircraftInView(world, f) && SoldiersInView(world, f) >= kSoldiersWanted)
            return true;
    }
    return false;
}

// Processor seconds used so far by this process's software rasteriser
// threads, read from /proc (fields 14 and 15 of a thread's stat, in clock
// ticks of 1/100 s). 0 where there is no /proc or no such thread.
double RasteriserCpuSeconds() {
    constexpr double kTicksPerSecond = 100.0;
    std::error_code error;
    double ticks = 0.0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream file(task.path() / "stat");
        std::string line;
        std::getline(file, line);
        size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        if (line.compare(open + 1, 8, "llvmpipe") != 0) continue;
        std::istringstream rest(line.substr(close + 2));
        std::string field;
        double user = 0.0, system = 0.0;
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14) user = std::strtod(field.c_str(), nullptr);
            if (i == 15) system = std::strtod(field.c_str(), nullptr);
        }
        ticks += user + system;
    }
    return ticks / kTicksPerSecond;
}

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double RenderMs(fc::RenderSystem& render) {
    auto start = std::chrono::steady_clock::now();
    render.Render();
    render.Backend().Finish();
    return MsSince(start);
}

double Median(std::vector<double>& ms) {
    std::nth_element(ms.begin(), ms.begin() + static_cast<long>(ms.size() / 2), ms.end());
    return ms[ms.size() / 2];
}

// A cleared frame with one window-sized rectangle of plain colour on it.
struct PlainLayer {
    fc::DrawList2D list;
    fc::RenderFrame frame;
    PlainLayer(int width, int height, fc::Vec2 window) {
        const fc::Vec4 grey(0.5f, 0.5f, 0.5f, 1.0f);
        for (fc::Vec2 corner :
             {fc::Vec2(0.0f), fc::Vec2(window.x, 0.0f), window, fc::Vec2(0.0f, window.y)})
            list.vertices.push_back({corner, fc::Vec2(0.5f), grey});
        list.indices = {0, 1, 2, 0, 2, 3};
        list.batches.push_back({nullptr, 0, 6});
        frame.width = width;
        frame.height = height;
        frame.windowSize = window;
        frame.overlays.push_back(&list);
    }
};

// The same moment drawn with and without the HUD's layer, and the plain
// layer, in turns, so that a change in the machine's speed weighs on all
// alike; each the median of `turns`.
struct TurnCosts {
    double withHud = 0.0;
    double withoutHud = 0.0;
    double plain = 0.0;
};
TurnCosts MeasureInTurns(fc::RenderSystem& render, const fc::DrawList2D& hud,
                         const PlainLayer& plain, int turns) {
    std::vector<double> with, without, plainMs;
    for (int i = 0; i < turns; ++i) {
        with.push_back(RenderMs(render));
        render.DetachLayer(hud);
        without.push_back(RenderMs(render));
        render.AttachLayer(hud);
        const auto start = std::chrono::steady_clock::now();
        render.Backend().Draw(plain.frame);
        render.Backend().Finish();
        plainMs.push_back(MsSince(start));
    }
    return {Median(with), Median(without), Median(plainMs)};
}

void BM_GameFrame(benchmark::State& state) {
    fc::Log::SetEcho(false);
    fc::bench::OffscreenContext context;
    if (!context.Open(state)) return;
    fc::Window* window = context.window.get();
    std::unique_ptr<fc::GlRenderer> gl = std::move(context.renderer);
    fc::World world;
    world.Prefs().WriteInt(fc::prefkeys::kCurrentMission, 1);
    fc::StartGame(world, {.startInMission = true});
    world.AddSystem<fc::Application>([](const std::string&) { return false; });
    auto& ui = world.AddSystem<fc::UiSystem>();
    auto gated = std::make_unique<GatedRenderer>(std::move(gl));
    GatedRenderer& gate = *gated;
    auto& render = world.AddSystem<fc::RenderSystem>(std::move(gated));
    render.AttachLayer(ui.DrawList());
    fc::Vec2 drawable = window->DrawableSize();
    render.SetTargetSize(static_cast<int>(drawable.x), static_cast<int>(drawable.y),
                         window->Size());
    ui.SetWindowSize(window->Size());
    if (!ReachBusyMoment(world, render)) {
        state.SkipWithError("mission 1 never showed living soldiers and an aircraft together");
        return;
    }
    gate.open = true;
    for (int i = 0; i < 3; ++i) {  // warm up: uploads, pictures and shader variants
        world.Frame(kFrame);
        render.Backend().Finish();
    }
    fc::bench::FrameTimes times(static_cast<size_t>(state.max_iterations));
    double rasterStart = RasteriserCpuSeconds();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        world.Frame(kFrame);
        render.Backend().Finish();
        window->Present();
        times.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["p50_ms"] = times.PercentileMicros(0.5) / 1000.0;
    state.counters["p99_ms"] = times.PercentileMicros(0.99) / 1000.0;
    state.counters["max_ms"] = times.MaxMicros() / 1000.0;
    state.counters["raster_cpu_ms"] =
        (RasteriserCpuSeconds() - rasterStart) * 1000.0 /
        std::max<double>(static_cast<double>(state.iterations()), 1.0);
    const fc::RenderFrame& f = render.LastFrame();
    state.counters["drawCalls"] = render.Backend().DrawCalls();
    state.counters["visible"] = static_cast<double>(f.instances.size());
    state.counters["soldiers"] = SoldiersInView(world, f);
    state.counters["aircraft"] = AircraftInView(world, f) ? 1 : 0;
    PlainLayer plain(static_cast<int>(drawable.x), static_cast<int>(drawable.y), window->Size());
    TurnCosts turns = MeasureInTurns(render, ui.DrawList(), plain, 41);
    state.counters["hud_ms"] = turns.withHud - turns.withoutHud;
    state.counters["hud_share"] =
        (turns.withHud - turns.withoutHud) / std::max(turns.withHud, 1e-6);
    state.counters["layer_ms"] = turns.plain;
    state.counters["frame_layers"] = turns.withHud / std::max(turns.plain, 1e-6);
}

}  // namespace

BENCHMARK(BM_GameFrame)->Name("Render/GameFrame")->Unit(benchmark::kMillisecond)->UseRealTime();
