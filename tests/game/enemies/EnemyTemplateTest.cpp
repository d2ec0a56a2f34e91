// The soldier template and its tuning data.
#include "EnemyFixture.h"

#include <algorithm>
#include <vector>

namespace fc::test {
namespace {

// Checks the soldier template as the game builds it, the parser for its tuning data, and the list
// of living soldiers. The template test looks at the tuned values straight after Instantiate, then
// steps a frame before it follows the controller's links to its parts. The parser runs without a
// world, each case on fresh defaults. The list is shared by all worlds, so its test counts entries
// by the world they belong to and brings in a second world to prove it.
class EnemyTemplateTest : public EnemyFixture {};

TEST_F(EnemyTemplateTest, GameSoldierIsTunedFromItsDataAndCarriesItsParts) {
    // Uses the game's shared template rather than the fixture's AddSoldier, so the values come
    // from the game's own data and not from a test's tuning.
    GameObject& o = world.Instantiate(EnemySoldierTemplate(), Vec3(0.0f), IdentityRotation());
    Kestrion_AIController& ai = *o.GetComponent<Kestrion_AIController>();
    EXPECT_GT(ai.life.health, 0.0f);
    EXPECT_FLOAT_EQ(ai.life.currentHealth, ai.life.health) << "nothing sets it at spawn";
    EXPECT_NE(ai.life.ragdoll, nullptr);
    EXPECT_EQ(ai.hitLayerMask & LayerBit(kEnemyBodyPartLayer), 0u) << "never shoots its own parts";
    EXPECT_NE(ai.hitLayerMask & LayerBit(0), 0u);
    // The tracer, the flash and the receivers' links to the controller are checked only after the
    // controller has had its first frame.
    driver.StepFrames(1, kFrame);
    ASSERT_TRUE(ai.spawnPoint);
    // The tracer must be the first child of the spawn point, so reordering the template's children
    // breaks this link.
    EXPECT_EQ(ai.bulletTracer.Get(), &ai.spawnPoint->transform.Child(0).Owner());
    EXPECT_FALSE(ai.bulletTracer->ActiveSelf());
    EXPECT_FALSE(ai.muzzleFlash->ActiveSelf());
    EXPECT_EQ(ai.anim->LayerCount(), 3);
    for (const char* p : {"Run", "Shoot", "Reload", "Hit", "Ground", "Type"}) EXPECT_TRUE(ai.anim->HasParameter(p)) << p;
    std::vector<Kestrion_DamageManager*> parts;
    o.GetComponentsInChildren(parts);
    ASSERT_EQ(parts.size(), 3u);
    for (Kestrion_DamageManager* part : parts) {
        EXPECT_EQ(part->GetObject().Layer(), kEnemyBodyPartLayer);
        EXPECT_EQ(part->aiController.Get(), &ai);
    }
    EXPECT_NEAR(ai.audioSource->volume, Kestrion_SoundController::Instance()->soundVolume, 1e-6f);
}

// The last three fields are what the tuning must hold after the call; for refused input they are
// the defaults.
struct TuningCase {
    const char* json;
    bool ok;
    float health;
    int ammoSize;
    uint32_t groundMask;
};

TEST(EnemySoldierTuningTest, ParsesKnownKeysAndRefusesBadValuesWhole) {
    // Good values ahead of a bad one are dropped as well: health 80 with ammoSize 0 leaves health
    // at 100. Layer 32 is refused because a 32-bit mask ends at 31, and 4294967296 is 2 to the
    // power 32, which would pass for layer 0 if cut to 32 bits.
    const TuningCase cases[] = {
        {R"({"health": 250, "ammoSize": 5, "groundLayers": [0, 3]})", true, 250.0f, 5, LayerBit(0) | LayerBit(3)},
        {R"({})", true, 100.0f, 3, LayerBit(0)},
        {R"({"health": 0})", false, 100.0f, 3, LayerBit(0)},
        {R"({"health": 80, "ammoSize": 0})", false, 100.0f, 3, LayerBit(0)},
        {R"({"groundLayers": [32]})", false, 100.0f, 3, LayerBit(0)},
        {R"({"health": "lots"})", false, 100.0f, 3, LayerBit(0)},
        {R"([1, 2])", false, 100.0f, 3, LayerBit(0)},
        {R"({"health": )", false, 100.0f, 3, LayerBit(0)},
        // Past a double, past a float, past an int, a fraction for a count,
        // a layer past an int, a key given twice.
        {R"({"health": 1e400})", false, 100.0f, 3, LayerBit(0)},
        {R"({"health": 1e39})", false, 100.0f, 3, LayerBit(0)},
        {R"({"ammoSize": 1e20})", false, 100.0f, 3, LayerBit(0)},
        {R"({"ammoSize": 2.5})", false, 100.0f, 3, LayerBit(0)},
        {R"({"groundLayers": [4294967296]})", false, 100.0f, 3, LayerBit(0)},
        {R"({"health": 80, "health": 90})", false, 100.0f, 3, LayerBit(0)},
    };
    for (const TuningCase& c : cases) {
        SCOPED_TRACE(c.json);
        // Fresh for each case, so nothing from an earlier parse can be mistaken for a default.
        EnemySoldierTuning t;
        std::string error;
        EXPECT_EQ(ParseEnemySoldierTuning(c.json, t, error), c.ok);
        // The error text is filled exactly when the parse is refused.
        EXPECT_EQ(error.empty(), c.ok);
        EXPECT_FLOAT_EQ(t.health, c.health);
        EXPECT_EQ(t.ammoSize, c.ammoSize);
        EXPECT_EQ(t.groundMask, c.groundMask);
    }
}

// The soldiers' own list stands in for a search of the world each frame: it
// must hold exactly the soldiers that exist, inactive ones too (a commando is
// switched on later), and let each go with its removal, world by world.
TEST_F(EnemyTemplateTest, RegistryHoldsEverySoldierUntilItsRemoval) {
    // Counts matches, so a soldier listed twice shows up as 2. It compares addresses without
    // following them, which is why it can still be asked about `first` after that soldier is
    // destroyed.
    auto listed = [](const Kestrion_AIController* ai) {
        const std::vector<Kestrion_AIController*>& all = Kestrion_AIController::Registry();
        return std::count(all.begin(), all.end(), ai);
    };
    GameObject& a = world.Instantiate(EnemySoldierTemplate(), Vec3(0.0f), IdentityRotation());
    GameObject& b = world.Instantiate(EnemySoldierTemplate(), Vec3(2.0f, 0.0f, 0.0f), IdentityRotation());
    b.SetActive(false);
    Kestrion_AIController* first = a.GetComponent<Kestrion_AIController>();
    Kestrion_AIController* second = b.GetComponent<Kestrion_AIController>();
    driver.StepFrames(1, kFrame);
    EXPECT_EQ(listed(first), 1);
    EXPECT_EQ(listed(second), 1) << "an inactive soldier is listed too";
    std::vector<Kestrion_AIController*> found;
    // The flag brings inactive objects into the search; without it `second` would be missed and
    // the counts would differ.
    world.FindAll(found, true);
    size_t here = 0;
    // Adds one for each entry from this world, since soldiers of other worlds may share the list.
    for (const Kestrion_AIController* ai : Kestrion_AIController::Registry()) here += &ai->GetWorld() == &world;
    EXPECT_EQ(here, found.size()) << "the list and a search of the world agree";
    {
        // Lives only to the end of this block, and its soldier is never destroyed by hand: ending
        // the world has to take the entry off the list.
        World other;
        GameObject& elsewhere = other.Instantiate(EnemySoldierTemplate(), Vec3(0.0f), IdentityRotation());
        Kestrion_AIController* stranger = elsewhere.GetComponent<Kestrion_AIController>();
        ASSERT_EQ(listed(stranger), 1);
        EXPECT_EQ(&stranger->GetWorld(), &other) << "each entry tells its world";
    }
    // The fixture's world is made current again before it is stepped, now that the second one has
    // come and gone.
    world.MakeCurrent();
    world.Destroy(a);
    driver.StepFrames(1, kFrame);
    EXPECT_EQ(listed(first), 0) << "a removed soldier leaves the list";
    EXPECT_EQ(listed(second), 1);
    for (const Kestrion_AIController* ai : Kestrion_AIController::Registry()) {
        EXPECT_EQ(&ai->GetWorld(), &world) << "an ended world leaves nothing behind";
    }
}

}  // namespace
}  // namespace fc::test
