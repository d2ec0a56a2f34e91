#include "app/TouchInputBridge.h"

#include "engine/platform/InputState.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/EventDispatcher.h"
#include "engine/window/InputRecording.h"

namespace fc {

TouchInputBridge::TouchInputBridge(UiSystem& ui, InputState& worldInput,
                                   EventDispatcher& dispatcher, InputRecording* recording)
    : ui_(ui), worldInput_(worldInput), dispatcher_(dispatcher), recording_(recording) {
    ui_.SetInput(&worldInput_);
}

void TouchInputBridge::Pass() {
    // The interface reads another input only when the touch player took it
    // (on its start: its own) or gave it back (on its removal: none).
    if (ui_.Input() != &worldInput_) {
        touch_ = ui_.Input();
        ui_.SetInput(&worldInput_);
    }
    if (touch_ == nullptr) return;
    for (const PointerEvent& p : touch_->PointerEvents()) {
        PlatformEvent e;
        e.kind = PlatformEventKind::Pointer;
        e.pointerId = p.pointerId;
        e.phase = p.phase;
        e.position = p.position;
        if (recording_ != nullptr) recording_->Add(e);
        dispatcher_.Dispatch(e);
    }
}

}  // namespace fc
