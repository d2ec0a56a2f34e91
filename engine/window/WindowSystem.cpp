/*
 * Runs the window's share of each frame: the input state is reset, waiting platform events are
 * drained through the fullscreen shortcuts, the optional recording and the dispatcher, and the
 * drawn picture is presented at the end. The main loop may pump before the frame; a flag then
 * keeps OnBeforeUpdate from pumping the same pass twice. Renderer and audio are looked up as
 * needed, so they may join the world later.
 */
#include "engine/window/WindowSystem.h"

#include <cstring>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/InputRecording.h"
#include "engine/window/Window.h"

namespace fc {

namespace {
// The caller binds the result once, at construction, so an InputSystem added afterwards is not
// picked up.
InputState& InputOf(World& world, InputState& fallback) {
    InputSystem* input = world.GetSystem<InputSystem>();
    return input != nullptr ? input->state : fallback;
}
}  // namespace

WindowSystem::WindowSystem(World& world, Window& window)
    : world_(world), window_(window), input_(InputOf(world, ownInput_)) {
    input_.windowSize = window_.Size();
}

WindowSystem::~WindowSystem() = default;

bool WindowSystem::Pump() {
    PumpEvents();
    Application* app = world_.GetSystem<Application>();
    return !dispatcher_.QuitRequested() && (app == nullptr || !app->QuitRequested());
}

void WindowSystem::PumpEvents() {
    // Each pass starts a fresh frame of input; passes while paused drop nothing
    // that matters, since no frame reads them.
    input_.BeginFrame();
    if (!sizeSent_) UpdateTargetSize();  // the renderer may have been added after us
    dispatcher_.SetAudio(world_.GetSystem<AudioSystem>());  // and the sound too
    if (recording_ != nullptr) recording_->BeginPass();
    PlatformEvent e;
    while (window_.PollEvent(e)) {
        // A key that toggles fullscreen is swallowed here, so neither the recording nor the
        // dispatcher sees it.
        if (HandleShortcut(e)) continue;
        if (recording_ != nullptr) recording_->Add(e);
        dispatcher_.Dispatch(e);
        if (e.kind == PlatformEventKind::Resized) UpdateTargetSize();
        if (e.kind == PlatformEventKind::GraphicsReset) ResetGraphics();
    }
    pumped_ = true;
}

bool WindowSystem::HandleShortcut(const PlatformEvent& e) {
    if (e.kind != PlatformEventKind::Key) return false;
    if (std::strcmp(e.key, "left alt") == 0 || std::strcmp(e.key, "right alt") == 0)
        altHeld_ = e.keyDown;
    bool toggle = std::strcmp(e.key, "f11") == 0 || (altHeld_ && std::strcmp(e.key, "return") == 0);
    if (!toggle) return false;
    // Release and auto-repeat of the toggle key are swallowed too but switch nothing, so holding
    // F11 toggles once.
    if (e.keyDown && !e.keyRepeat) window_.SetFullscreen(!window_.Fullscreen());
    return true;
}

void WindowSystem::UpdateTargetSize() {
    Vec2 drawable = window_.DrawableSize();
    input_.windowSize = window_.Size();
    if (auto* rs = world_.GetSystem<RenderSystem>()) {
        rs->SetTargetSize(static_cast<int>(drawable.x), static_cast<int>(drawable.y),
                          input_.windowSize);
        // Stays false until a renderer exists, so PumpEvents tries again on each pass.
        sizeSent_ = true;
    }
}

void WindowSystem::ResetGraphics() {
    Log::Line("Graphics context lost: the renderer makes its objects again");
    if (auto* rs = world_.GetSystem<RenderSystem>()) rs->Backend().ContextLost();
}

void WindowSystem::OnBeforeUpdate() {
    if (!pumped_) PumpEvents();
    pumped_ = false;
    if (recording_ != nullptr) recording_->MarkFrame(world_.GetTime().unscaledFrameTime);
}

void WindowSystem::OnEndOfFrame() {
    window_.Present();
}

}  // namespace fc
