// The World calls a per-step hook (physics step, update, late update) only on
// components whose class overrides it. Each case plays the same frames twice:
// once with every component overriding all three hooks, once with components
// that override only some, with the same changes made mid-frame (components
// added, disabled, enabled, destroyed, objects switched off and on). The
// second journal must be the first less the hooks the classes leave out: the
// same calls in the same order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Recorder.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fc::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;  // with the 0.02 s fixed step, most frames step physics
constexpr int kFrames = 5;

// Which hooks a probe's class overrides.
enum class Kind { Update, Late, Physics, All, PrivateLate, InheritedLate, None };

bool Overrides(Kind kind, const std::string& hook) {
    switch (kind) {
        case Kind::Update:
            return hook == "update";
        case Kind::Late:
        case Kind::PrivateLate:
        case Kind::InheritedLate:
            return hook == "late";
        case Kind::Physics:
            return hook == "physics";
        case Kind::All:
            return true;
        case Kind::None:
            return false;
    }
    return false;
}

class Probe : public Component {
  public:
    Probe(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

  protected:
    void Note(const char* hook) { journal_.push_back(tag_ + "." + hook); }

  private:
    Journal& journal_;
    std::string tag_;
};

class UpdateProbe : public Probe {
  public:
    using Probe::Probe;

  protected:
    void OnUpdate() override { Note("update"); }
};

class LateProbe : public Probe {
  public:
    using Probe::Probe;

  protected:
    void OnLateUpdate() override { Note("late"); }
};

class PhysicsProbe : public Probe {
  public:
    using Probe::Probe;

  protected:
    void OnPhysicsStep() override { Note("physics"); }
};

class AllProbe : public Probe {
  public:
    using Probe::Probe;

  protected:
    void OnPhysicsStep() override { Note("physics"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
};

// Overrides out of the base's reach, and a class that only inherits that.
class PrivateLateProbe : public Probe {
  public:
    using Probe::Probe;

  private:
    void OnLateUpdate() override { Note("late"); }
};

class InheritedLateProbe : public PrivateLateProbe {
  public:
    using PrivateLateProbe::PrivateLateProbe;
};

// The objects and probes of one play, found by index in the case's changes.
struct Stage {
    World& world;
    Journal& journal;
    bool model = false;  // every probe overrides all hooks
    std::vector<GameObject*> objects;
    std::vector<Component*> probes;
    std::vector<Kind> kinds;

    Component& Add(GameObject& o, Kind kind) {
        const std::string tag = "p" + std::to_string(probes.size());
        Component* c = nullptr;
        if (model) {
            c = &o.AddComponent<AllProbe>(journal, tag);
        } else {
            switch (kind) {
                case Kind::Update:
                    c = &o.AddComponent<UpdateProbe>(journal, tag);
                    break;
                case Kind::Late:
                    c = &o.AddComponent<LateProbe>(journal, tag);
                    break;
                case Kind::Physics:
                    c = &o.AddComponent<PhysicsProbe>(journal, tag);
                    break;
                case Kind::All:
                    c = &o.AddComponent<AllProbe>(journal, tag);
                    break;
                case Kind::PrivateLate:
                    c = &o.AddComponent<PrivateLateProbe>(journal, tag);
                    break;
                case Kind::InheritedLate:
                    c = &o.AddComponent<InheritedLateProbe>(journal, tag);
                    break;
                case Kind::None:
                    c = &o.AddComponent<Probe>(journal, tag);
                    break;
            }
        }
        probes.push_back(c);
        kinds.push_back(kind);
        return *c;
    }
};

using Change = std::function<void(Stage&)>;

// Makes the case's changes at one hook of one frame; it comes first in
// creation order, so its changes land before the probes' hooks of that pass.
class Stagehand : public Component {
  public:
    Stagehand(Stage& stage, int frame, std::string hook, Change change)
        : stage_(stage), frame_(frame), hook_(std::move(hook)), change_(std::move(change)) {}

  protected:
    void OnPhysicsStep() override { Act("physics"); }
    void OnUpdate() override { Act("update"); }
    void OnLateUpdate() override { Act("late"); }

  private:
    void Act(const char* hook) {
        if (done_ || GetTime().frameCount != static_cast<uint64_t>(frame_) || hook_ != hook) {
            return;
        }
        done_ = true;
        stage_.journal.push_back(std::string("change at ") + hook);
        change_(stage_);
    }
    Stage& stage_;
    int frame_;
    std::string hook_;
    Change change_;
    bool done_ = false;
};

struct HookCase {
    const char* name;
    int frame;         // frame of the change (the first frame is 1)
    const char* hook;  // the pass it is made in
    Change change;
};

const Kind kLayout[] = {Kind::Update, Kind::Late,        Kind::Physics, Kind::All,
                        Kind::None,   Kind::PrivateLate, Kind::Update,  Kind::InheritedLate,
                        Kind::Late,   Kind::Physics,     Kind::All,     Kind::Update};

// Plays kFrames frames of the layout spread over three objects (the last a
// child of the first), with the case's change.
Journal Play(const HookCase& c, bool model, std::vector<Kind>& kinds) {
    Log::SetEcho(false);
    Journal journal;
    World world;
    HeadlessDriver driver(world);
    Stage stage{world, journal, model};
    GameObject& hand = world.CreateObject("Stagehand");
    hand.AddComponent<Stagehand>(stage, c.frame, c.hook, c.change);
    stage.objects.push_back(&world.CreateObject("A"));
    stage.objects.push_back(&world.CreateObject("B"));
    stage.objects.push_back(&world.CreateObject("C", &stage.objects[0]->transform));
    for (size_t i = 0; i < std::size(kLayout); ++i) {
        stage.Add(*stage.objects[i % stage.objects.size()], kLayout[i]);
    }
    driver.StepFrames(kFrames, kFrame);
    kinds = stage.kinds;
    return journal;
}

// The model's journal less the hooks each probe's class leaves out.
Journal Filtered(const Journal& model, const std::vector<Kind>& kinds) {
    Journal out;
    for (const std::string& entry : model) {
        const size_t dot = entry.find('.');
        if (entry[0] != 'p' || dot == std::string::npos) {
            out.push_back(entry);
            continue;
        }
        const size_t index = std::stoul(entry.substr(1, dot - 1));
        if (Overrides(kinds.at(index), entry.substr(dot + 1))) out.push_back(entry);
    }
    return out;
}

GameObject& ObjectOf(Stage& s, size_t probe) {
    return s.probes.at(probe)->GetObject();
}

const HookCase kCases[] = {
    {"nothing changes", 1, "update", [](Stage&) {}},
    {"probes added during an update wait for their start", 2, "update",
     [](Stage& s) {
         s.Add(*s.objects[1], Kind::Late);
         s.Add(*s.objects[0], Kind::Update);
         s.Add(*s.objects[2], Kind::InheritedLate);
     }},
    {"probes added during a physics step", 2, "physics",
     [](Stage& s) {
         s.Add(*s.objects[0], Kind::Physics);
         s.Add(*s.objects[1], Kind::All);
     }},
    {"a later probe disabled during the update misses that pass", 2, "update",
     [](Stage& s) {
         s.probes[6]->SetEnabled(false);
         s.probes[8]->SetEnabled(false);
     }},
    {"disabled in one frame, enabled in a late update", 2, "update",
     [](Stage& s) {
         s.probes[0]->SetEnabled(false);
         s.probes[7]->SetEnabled(false);
         s.world.CreateObject("Waker").AddComponent<Stagehand>(s, 3, "late", [](Stage& t) {
             t.probes[0]->SetEnabled(true);
             t.probes[7]->SetEnabled(true);
         });
     }},
    {"destroyed probes keep this frame's hooks and lose the next", 2, "update",
     [](Stage& s) {
         s.world.Destroy(*s.probes[0]);
         s.world.Destroy(*s.probes[5]);
         s.world.Destroy(*s.probes[11]);
     }},
    {"removals in two frames, then additions", 2, "late",
     [](Stage& s) {
         s.world.Destroy(*s.probes[2]);
         s.world.Destroy(*s.probes[9]);
         s.world.CreateObject("Later").AddComponent<Stagehand>(s, 3, "update", [](Stage& t) {
             t.world.Destroy(*t.probes[3]);
             t.world.Destroy(ObjectOf(t, 1));
             t.Add(*t.objects[0], Kind::Late);
             t.Add(*t.objects[0], Kind::Update);
         });
     }},
    {"an object switched off in a physics step and on in a late update", 2, "physics",
     [](Stage& s) {
         s.objects[0]->SetActive(false);  // with its child
         s.world.CreateObject("Waker").AddComponent<Stagehand>(
             s, 3, "late", [](Stage& t) { t.objects[0]->SetActive(true); });
     }},
    {"a whole object destroyed and a new one built", 3, "update",
     [](Stage& s) {
         s.world.Destroy(*s.objects[1]);
         GameObject& d = s.world.CreateObject("D");
         s.Add(d, Kind::All);
         s.Add(d, Kind::PrivateLate);
         s.Add(d, Kind::Physics);
     }},
};

TEST(StepHookListTest, OnlyOverriddenHooksRunInTheOrderOfAWalkOfAllComponents) {
    for (const HookCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<Kind> modelKinds;
        std::vector<Kind> kinds;
        const Journal model = Play(c, true, modelKinds);
        const Journal played = Play(c, false, kinds);
        ASSERT_EQ(modelKinds, kinds);
        EXPECT_EQ(played, Filtered(model, kinds));
        EXPECT_GT(played.size(), 50u) << "the probes ran";
    }
}

}  // namespace
}  // namespace fc::test
