#pragma once
// Named animation parameters and layer weights of a character, and the
// bones of its humanoid rig. Game code writes parameters; the PoseDriver
// reads them and turns the bones.
//
// Parameters are declared by the character's template (AddBool, AddInt,
// AddFloat, AddTrigger). A trigger is a bool that stays set until a
// transition consumes it (ConsumeTrigger) or it is reset (ResetTrigger);
// GetBool and SetBool also read and write triggers.
//
// Unknown names (and a kind that does not match the declaration): reading
// gives the default (false, 0, 0.0) and logs nothing; writing changes and
// creates nothing and logs one error line per name for this animator.
//
// Layers: layer 0 is the base layer, always at weight 1. AddLayer declares
// layers 1, 2, ...; their weights are 0..1 (clamped). An index with no layer
// reads 0 and writing it logs one error line per index.
//
// Designer fields:
//   rig   bone names searched below this object (see HumanRig)

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/HumanRig.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace fc {

class GameObject;

enum class AnimParamKind : uint8_t { Bool, Int, Float, Trigger };

class Animator : public Component {
public:
    HumanRig rig;

    // --- declaring (templates); a name declared twice keeps its first kind ---
    void AddBool(std::string name, bool value = false);
    void AddInt(std::string name, int value = 0);
    void AddFloat(std::string name, float value = 0.0f);
    void AddTrigger(std::string name);
    // Declares the next layer (index LayerCount()) and returns its index.
    int AddLayer(std::string name, float weight = 0.0f);
    bool HasParameter(std::string_view name) const;

    // --- parameters ---
    bool GetBool(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    int GetInteger(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // True once for a set trigger, which it clears: the transition that fires.
    bool ConsumeTrigger(std::string_view name);

    // --- layers ---
    int LayerCount() const { return static_cast<int>(layers_.size()); }
    void SetLayerWeight(int index, float weight);
    float GetLayerWeight(int index) const;

    // --- humanoid rig: the bone's object, or an empty handle when the rig has none ---
    Handle<GameObject> GetBone(HumanBone bone);
    // Searches the bones again (after bones were added or renamed).
    void RebindBones();

protected:
    void OnCreate() override;

private:
    struct Parameter {
        std::string name;
        AnimParamKind kind = AnimParamKind::Bool;
        bool boolValue = false;  // bools and triggers
        int intValue = 0;
        float floatValue = 0.0f;
    };
    struct Layer {
        std::string name;
        float weight = 0.0f;
    };

    void Declare(Parameter p);
    const Parameter* Find(std::string_view name) const;
    // The parameter to write, or nullptr after reporting why it cannot be written.
    Parameter* Writable(std::string_view name, AnimParamKind kind);
    void ReportOnce(std::string_view key, const std::string& text);

    std::vector<Parameter> parameters_;
    std::vector<Layer> layers_{{"Base Layer", 1.0f}};
    std::vector<std::string> reported_;
    std::vector<Handle<GameObject>> bones_;
    bool bonesBound_ = false;
};

}  // namespace fc
