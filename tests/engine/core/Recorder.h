#pragma once
// A component that writes each lifecycle hook it receives into a shared
// journal, as "<tag>.<hook>", so tests can assert the exact order.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace fc::test {

using Journal = std::vector<std::string>;

class Recorder : public Component {
public:
    Recorder(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    bool recordFrames = false;  // also journal update/late/physics hooks

protected:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override {
        if (recordFrames) Note("update");
    }
    void OnLateUpdate() override {
        if (recordFrames) Note("late");
    }
    void OnPhysicsStep() override {
        if (recordFrames) Note("physics");
    }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const char* hook) { journal_.push_back(tag_ + "." + hook); }
    Journal& journal_;
    std::string tag_;
};

}  // namespace fc::test
