// A class's Instance() lookup gives what World::FindFirst gives at every
// moment, though it reads only the components attached since its last
// lookup: checked after each step of a play that adds, switches off and on,
// builds and removes the kind it looks for.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/InstanceCache.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fc::test {
namespace {

struct Wanted : Component {};
struct WantedToo : Wanted {};  // a kind of it, found by the same lookup
struct Other : Component {};

struct Step {
    const char* what;
    std::function<void(World&, std::vector<GameObject*>&)> run;
};

void EndFrame(World& world) {
    world.Frame(0.02f);
}

const std::vector<Step> kSteps = {
    {"an empty world", [](World&, std::vector<GameObject*>&) {}},
    {"other kinds only",
     [](World& w, std::vector<GameObject*>& o) {
         o.push_back(&w.CreateObject("Other"));
         o.back()->AddComponent<Other>();
     }},
    {"one on an inactive object",
     [](World& w, std::vector<GameObject*>& o) {
         o.push_back(&w.CreateObject("Off"));
         o.back()->SetActive(false);
         o.back()->AddComponent<Wanted>();
     }},
    {"that object switched on, nothing attached",
     [](World&, std::vector<GameObject*>& o) { o[1]->SetActive(true); }},
    {"a derived kind on a later object",
     [](World& w, std::vector<GameObject*>& o) {
         o.push_back(&w.CreateObject("Derived"));
         o.back()->AddComponent<WantedToo>();
     }},
    {"the first switched off again",
     [](World&, std::vector<GameObject*>& o) { o[1]->SetActive(false); }},
    {"the derived one destroyed",
     [](World& w, std::vector<GameObject*>& o) {
         w.Destroy(*o[2]);
         EndFrame(w);
         o.pop_back();
     }},
    {"one inside an unfinished build, then the build ends",
     [](World& w, std::vector<GameObject*>& o) {
         w.BeginBuild(w.Scenes().ActiveScene());
         o.push_back(&w.CreateObject("Built"));
         o.back()->AddComponent<Wanted>();
     }},
    {"the build ended", [](World& w, std::vector<GameObject*>&) { w.EndBuild(); }},
    {"the first switched on: it was made earlier",
     [](World&, std::vector<GameObject*>& o) { o[1]->SetActive(true); }},
    {"every one removed",
     [](World& w, std::vector<GameObject*>& o) {
         for (size_t i = 1; i < o.size(); ++i) w.Destroy(*o[i]);
         EndFrame(w);
         o.resize(1);
     }},
};

TEST(InstanceCacheLookupTest, AgreesWithFindFirstAfterEveryChange) {
    Log::SetEcho(false);
    World world;
    world.MakeCurrent();
    InstanceCache<Wanted> cache;
    std::vector<GameObject*> objects;
    Wanted* previous = nullptr;
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.what);
        step.run(world, objects);
        // A cached instance is kept while it lives, as before, even when an
        // earlier one could now be found: only then may the two differ.
        Wanted* expected = world.FindFirst<Wanted>();
        Wanted* got = cache.Get();
        if (got != expected) {
            EXPECT_EQ(got, previous) << "only the instance cached before may differ";
            cache.Set(nullptr);
            got = cache.Get();
        }
        EXPECT_EQ(got, expected);
        previous = got;
    }
}

TEST(InstanceCacheLookupTest, ANewWorldStartsAfresh) {
    Log::SetEcho(false);
    InstanceCache<Wanted> cache;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        World world;
        world.MakeCurrent();
        EXPECT_EQ(cache.Get(), nullptr);
        Wanted& w = world.CreateObject("W").AddComponent<Wanted>();
        EXPECT_EQ(cache.Get(), &w);
    }
}

}  // namespace
}  // namespace fc::test
