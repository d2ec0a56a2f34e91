#pragma once
// Ties the window to the World: pumps platform events into the InputState,
// the main loop's pause, the World's AudioSystem's pause (in the
// background) and the quit request, keeps the renderer's target size up to
// date, tells the renderer when the graphics context was lost, and presents
// each drawn frame.
//
// Hooks: OnBeforeUpdate pumps events (unless the main loop pumped them this
// pass already), so add it before systems that read input (the interface);
// OnEndOfFrame presents the picture the RenderSystem drew in its
// OnAfterLateUpdate. F11 and Alt+Enter toggle fullscreen.

#include "engine/core/WorldSystem.h"
#include "engine/platform/InputState.h"
#include "engine/window/EventDispatcher.h"

namespace fc {

class World;
class Window;
class Application;
class MainLoop;
class InputRecording;

class WindowSystem : public WorldSystem {
  public:
    // The window must outlive the World (its context holds the renderer's objects).
    // Events go into the World's InputSystem when it has one (add it first).
    WindowSystem(World& world, Window& window);
    ~WindowSystem() override;

    // The main loop paused while the app is in the background.
    void SetMainLoop(MainLoop* loop) { dispatcher_.SetMainLoop(loop); }
    // Every event dispatched and every frame's length go into `recording`
    // from now on (not owned; null stops).
    void SetRecording(InputRecording* recording) { recording_ = recording; }

    // Reads every waiting event. False once the game should stop (window
    // closed or Application::Quit called). Used as the main loop's pump.
    bool Pump();

    InputState& Input() { return input_; }
    Window& GetWindow() { return window_; }
    EventDispatcher& Dispatcher() { return dispatcher_; }

    void OnBeforeUpdate() override;
    void OnEndOfFrame() override;

  private:
    void PumpEvents();
    bool HandleShortcut(const PlatformEvent& e);
    void UpdateTargetSize();
    void ResetGraphics();

    World& world_;
    Window& window_;
    InputState ownInput_;  // used only when the World has no InputSystem
    InputState& input_;    // the World's InputSystem state, which game code reads
    EventDispatcher dispatcher_{input_};
    InputRecording* recording_ = nullptr;
    bool pumped_ = false;
    bool altHeld_ = false;
    bool sizeSent_ = false;  // the renderer has been told the target size
};

}  // namespace fc
