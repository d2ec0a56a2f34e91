/*
 * Keeps a character's named parameters and layer weights, and finds the objects its rig names as
 * bones. Setters go through Writable, which checks the name and kind and logs a refusal, while
 * getters use Find and fall back to a default in silence. A trigger lives in the same boolValue as
 * a bool and stays set until something clears it. Bones are searched at OnCreate or the first
 * GetBone, whichever comes first, and kept as handles until RebindBones runs again.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace fc {

namespace {

// With its article, for error lines: "an Int", "a Bool".
const char* KindName(AnimParamKind kind) {
    switch (kind) {
        case AnimParamKind::Bool: return "a Bool";
        case AnimParamKind::Int: return "an Int";
        case AnimParamKind::Float: return "a Float";
        case AnimParamKind::Trigger: return "a Trigger";
    }
    return "an unknown kind";
}

// Bool writes also reach triggers: game code clears a trigger as a bool.
bool Accepts(AnimParamKind declared, AnimParamKind written) {
    return declared == written || (written == AnimParamKind::Bool && declared == AnimParamKind::Trigger);
}

float Clamp01(float v) {
    // Negated so that NaN, which is not above 0, gives 0 as well.
    if (!(v > 0.0f)) return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

// Depth first in child order: a match deep under an earlier child wins over a direct child further
// on. The starting object's own name is not tested.
GameObject* FindBelow(GameObject& object, const std::string& name) {
    for (Transform* child : object.transform.Children()) {
        GameObject& c = child->Owner();
        if (c.name == name) return &c;
        if (GameObject* found = FindBelow(c, name)) return found;
    }
    return nullptr;
}

}  // namespace

// A repeated declaration changes neither the kind nor the current value. Adding may move the
// stored parameters, so a pointer from Find or Writable must not be kept across a declaration.
void Animator::Declare(Parameter p) {
    if (Find(p.name) != nullptr) return;
    parameters_.push_back(std::move(p));
}

void Animator::AddBool(std::string name, bool value) {
    Declare({std::move(name), AnimParamKind::Bool, value, 0, 0.0f});
}
void Animator::AddInt(std::string name, int value) {
    Declare({std::move(name), AnimParamKind::Int, false, value, 0.0f});
}
void Animator::AddFloat(std::string name, float value) {
    Declare({std::move(name), AnimParamKind::Float, false, 0, value});
}
void Animator::AddTrigger(std::string name) {
    Declare({std::move(name), AnimParamKind::Trigger, false, 0, 0.0f});
}

int Animator::AddLayer(std::string name, float weight) {
    layers_.push_back({std::move(name), Clamp01(weight)});
    // The base layer is already in the list, so the first added layer gets index 1.
    return LayerCount() - 1;
}

bool Animator::HasParameter(std::string_view name) const { return Find(name) != nullptr; }

const Animator::Parameter* Animator::Find(std::string_view name) const {
    for (const Parameter& p : parameters_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

void Animator::ReportOnce(std::string_view key, const std::string& text) {
    // The key alone decides: once a name has been reported as missing, a later write of the wrong
    // kind under that name logs nothing.
    if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
    reported_.emplace_back(key);
    Log::Error("Animator on '" + GetObject().name + "': " + text);
}

Animator::Parameter* Animator::Writable(std::string_view name, AnimParamKind kind) {
    auto* p = const_cast<Parameter*>(Find(name));
    if (p == nullptr) {
        ReportOnce(name, "no parameter '" + std::string(name) + "'");
        return nullptr;
    }
    if (!Accepts(p->kind, kind)) {
        ReportOnce(name, "parameter '" + p->name + "' is " + KindName(p->kind) + ", not " + KindName(kind));
        return nullptr;
    }
    return p;
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Find(name);
    // Reads a set trigger as true without clearing it; only a parameter of kind Bool or Trigger
    // gets this far.
    return p != nullptr && Accepts(p->kind, AnimParamKind::Bool) && p->boolValue;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* p = Writable(name, AnimParamKind::Bool)) p->boolValue = value;
}

int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = Find(name);
    return p != nullptr && p->kind == AnimParamKind::Int ? p->intValue : 0;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Parameter* p = Writable(name, AnimParamKind::Int)) p->intValue = value;
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = Find(name);
    return p != nullptr && p->kind == AnimParamKind::Float ? p->floatValue : 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Parameter* p = Writable(name, AnimParamKind::Float)) p->floatValue = value;
}

void Animator::SetTrigger(std::string_view name) {
    // The leniency of SetBool does not work in reverse: a parameter declared as a Bool is refused
    // here and logged.
    if (Parameter* p = Writable(name, AnimParamKind::Trigger)) p->boolValue = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = Writable(name, AnimParamKind::Trigger)) p->boolValue = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* p = Find(name);
    return p != nullptr && p->kind == AnimParamKind::Trigger && p->boolValue;
}

bool Animator::ConsumeTrigger(std::string_view name) {
    // Probing for a trigger the rig does not declare is normal for a shared pose driver: no line.
    auto* p = const_cast<Parameter*>(Find(name));
    if (p == nullptr || p->kind != AnimParamKind::Trigger || !p->boolValue) return false;
    p->boolValue = false;
    return true;
}

void Animator::SetLayerWeight(int index, float weight) {
    if (index < 0 || index >= LayerCount()) {
        // The # prefix keeps layer reports apart from those of ordinarily named parameters, as
        // both share reported_.
        std::string key = "#layer" + std::to_string(index);
        ReportOnce(key, "no layer " + std::to_string(index) + " (it has " + std::to_string(LayerCount()) + ")");
        return;
    }
    if (index == 0) return;  // the base layer always weighs 1
    layers_[static_cast<size_t>(index)].weight = Clamp01(weight);
}

float Animator::GetLayerWeight(int index) const {
    if (index < 0 || index >= LayerCount()) return 0.0f;
    return layers_[static_cast<size_t>(index)].weight;
}

void Animator::OnCreate() {
    if (!bonesBound_) RebindBones();
}

void Animator::RebindBones() {
    // Starting from empty handles means a bone that was renamed since the last search does not
    // keep its old object. An empty rig name leaves its handle empty without a search.
    bones_.assign(kHumanBoneCount, Handle<GameObject>());
    for (size_t i = 0; i < kHumanBoneCount; ++i) {
        if (!rig.boneNames[i].empty()) bones_[i] = FindBelow(GetObject(), rig.boneNames[i]);
    }
    bonesBound_ = true;
}

Handle<GameObject> Animator::GetBone(HumanBone bone) {
    // A caller may ask before OnCreate has run; the search then happens here and OnCreate skips
    // its own.
    if (!bonesBound_) RebindBones();
    return bones_[static_cast<size_t>(bone)];
}

}  // namespace fc
