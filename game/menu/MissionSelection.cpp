#include "game/menu/MissionSelection.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdsManager.h"
#include "game/menu/MainMenuController.h"
#include "game/mission/GameVocabulary.h"

namespace fc {

namespace {

const RectTransform* ParentRect(const RectTransform& element) {
    const Transform* parent = element.GetTransform().Parent();
    return parent != nullptr ? parent->Owner().GetComponent<RectTransform>() : nullptr;
}

// The element's pivot in canvas units. Read from the parent's latest layout
// and the element's own present anchors, so a panel switched on this very
// frame (never laid out yet) reads where it is about to be drawn.
bool CanvasPoint(const RectTransform& element, Vec2& out) {
    const RectTransform* parent = ParentRect(element);
    if (parent != nullptr && parent->HasLayout()) {
        out = parent->LocalToCanvas().Apply(element.ComputePivotPoint(parent->LocalRect()));
        return true;
    }
    if (!element.HasLayout()) return false;
    out = element.CanvasPosition();
    return true;
}

// Moves the element's pivot to `canvasPoint`, on the same terms as CanvasPoint.
void PlaceAt(RectTransform& element, Vec2 canvasPoint) {
    const RectTransform* parent = ParentRect(element);
    if (parent == nullptr || !parent->HasLayout()) {
        if (element.HasLayout()) element.SetCanvasPosition(canvasPoint);
        return;
    }
    Affine2 inverse;
    if (!parent->LocalToCanvas().Invert(inverse)) return;  // a collapsed parent shows nothing
    element.anchoredPosition +=
        inverse.Apply(canvasPoint) - element.ComputePivotPoint(parent->LocalRect());
}

RectTransform* PanelRect(const MissionPopUp& popUp) {
    GameObject* panel = popUp.PopUp.Get();
    return panel != nullptr ? panel->GetComponent<RectTransform>() : nullptr;
}

}  // namespace

void MissionSelection::OnCreate() {
    if (MainMenuController* menu = MainMenuController::Instance()) menu->missionSelection = this;
    const PreferencesStore& prefs = GetWorld().Prefs();
    currentMission = prefs.ReadInt(prefkeys::kCurrentMission, prefkeys::kDefaultMission);
    unlockedMission = prefs.ReadInt(prefkeys::kUnlockedMission, prefkeys::kDefaultUnlocked);
    for (const Handle<MissionDetail>& entry : missions) {
        if (MissionDetail* detail = entry.Get()) detail->SetMissionDetail(unlockedMission);
    }
    TakeEndPosition();
}

// The rest position is where the scene put the panel. A screen opened for
// the first time has not been laid out yet; then it is read at the first
// tap, before anything has moved the panel.
void MissionSelection::TakeEndPosition() {
    const RectTransform* panel = PanelRect(missionPopUp);
    Vec2 at{0.0f};
    if (endPositionTaken_ || panel == nullptr || !CanvasPoint(*panel, at)) return;
    missionPopUp.endPosition = Vec3(at, 0.0f);
    endPositionTaken_ = true;
}

void MissionSelection::ShowPopUp(MissionDetail& detail) {
    MissionPopUp& popUp = missionPopUp;
    currentMission = detail.no;
    if (GameObject* play = popUp.playButton.Get()) play->SetActive(!detail.isLocked);
    if (Text* title = popUp.titleText.Get()) {
        title->text =
            detail.isLocked ? std::string(kLockedTitle) : kMissionTitle + std::to_string(detail.no);
    }
    if (GameObject* panel = popUp.PopUp.Get()) panel->SetActive(true);
    if (UiImage* background = popUp.bgImage.Get()) background->sprite = detail.bgSprite;
    TakeEndPosition();

    popUp.startScale = Vec3(0.0f);
    Vec2 tile{0.0f};
    const RectTransform* tileRect = detail.GetObject().GetComponent<RectTransform>();
    if (tileRect != nullptr && CanvasPoint(*tileRect, tile)) {
        popUp.startPosition = Vec3(tile, 0.0f);
    } else {
        popUp.startPosition = popUp.endPosition;  // no tile to grow from: grow in place
    }
    lerpTime = 0.0f;
    PlayPopUpAnimation();
}

void MissionSelection::PlayPopUpAnimation() {
    StopRoutine(popUpRoutine_);
    popUpRoutine_ = StartRoutine(PopUpAnimation());
}

// Ends on reaching t = 1 rather than on the panel's position alone: a tile
// lying at the rest position would otherwise end the growth at its first
// step, leaving a dot of a panel.
Routine MissionSelection::PopUpAnimation() {
    for (;;) {
        const bool done = StepPopUp();
        co_await NextFrame{};
        if (done) co_return;
    }
}

bool MissionSelection::StepPopUp() {
    MissionPopUp& popUp = missionPopUp;
    // A paused frame with an endless speed gives 0 x inf; such a step is skipped.
    const float advanced = lerpTime + GetTime().frameTime * popUp.speed;
    if (!std::isnan(advanced)) lerpTime = advanced;
    const float t = std::clamp(lerpTime, 0.0f, 1.0f);
    RectTransform* panel = PanelRect(popUp);
    if (panel == nullptr) return true;
    const bool done = t >= 1.0f;
    const Vec3 at = done ? popUp.endPosition
                         : popUp.startPosition + (popUp.endPosition - popUp.startPosition) * t;
    PlaceAt(*panel, Vec2(at));
    panel->localScale = done ? Vec3(1.0f) : popUp.startScale + (Vec3(1.0f) - popUp.startScale) * t;
    return done;
}

void MissionSelection::OnPlayButtonClick() {
    GetWorld().Prefs().WriteInt(prefkeys::kCurrentMission, currentMission);
    if (MainMenuController* menu = MainMenuController::Instance()) {
        menu->OnLoadLevelAditive(currentMission);
    }
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
}

}  // namespace fc
