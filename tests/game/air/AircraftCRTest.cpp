// The director: the fleet it builds, which aircraft it picks, where it sends
// them and what it refuses.

#include "tests/game/air/AirFixture.h"

namespace fc::test {
namespace {

// Checks the choices the director makes before an aircraft flies: the make-up of the fleet, the
// aircraft taken for a launch, its target and the launches refused. A test builds a director over
// a few target points, sets the level's wave index by hand and calls Attack for a jet or
// DropSoldiers for a helicopter. The director leaves the aircraft it chose in _aircraftController,
// or null when none was free, so each launch is read there before the next call replaces it.
class AircraftCRTest : public AirFixture {};

TEST_F(AircraftCRTest, FleetUsesTemplatesInTurnParkedInactiveInARow) {
    AirAttackOptions options;
    options.directorPosition = {10.0f, 50.0f, -20.0f};
    AircraftCR& cr = MakeDirector({{0, 0, 0}}, options);

    ASSERT_EQ(cr.aircraftController.size(), 5u);
    // Two templates shared out over five places give three jets and two helicopters, starting with
    // a jet.
    const AircraftType expected[] = {AircraftType::F16, AircraftType::Heli, AircraftType::F16,
                                     AircraftType::Heli, AircraftType::F16};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        AircraftController* c = cr.aircraftController[i].Get();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->type, expected[i]);
        EXPECT_FALSE(c->GetObject().ActiveSelf());
        EXPECT_EQ(c->GetTransform().Parent(), &cr.GetTransform());
        const Vec3 p = c->GetTransform().Position();
        // The places are 7 apart and begin one step away from the director: x is 17, 24, 31, 38
        // and 45.
        EXPECT_FLOAT_EQ(p.x, 10.0f + 7.0f * static_cast<float>(i + 1));
        EXPECT_FLOAT_EQ(p.y, 50.0f);
        EXPECT_FLOAT_EQ(p.z, -20.0f);
    }
    EXPECT_EQ(cr._aircraftController.Get(), cr.aircraftController[4].Get());
    // The running offset ends at five steps of 7.
    EXPECT_FLOAT_EQ(cr.aircraftPos, 35.0f);
}

TEST_F(AircraftCRTest, EachLaunchSoundsTheWarningOnceAndAThirdJetRunIsRefused) {
    AirAttackOptions options;
    options.totalForce = 4;  // jet, helicopter, jet, helicopter
    AircraftCR& cr = MakeDirector({{0, 0, 100}, {0, 0, 120}}, options);
    Step(1);
    cr.Attack();
    // Saved at once, because the next launch overwrites the director's pointer.
    AircraftController* first = cr._aircraftController.Get();
    cr.Attack();
    AircraftController* second = cr._aircraftController.Get();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    for (AircraftController* jet : {first, second}) {
        EXPECT_EQ(jet->type, AircraftType::F16);
        EXPECT_TRUE(jet->GetObject().ActiveSelf());
        EXPECT_EQ(jet->GetTransform().Parent(), nullptr);
        EXPECT_EQ(jet->currentState, HeliState::RunWay);
    }
    EXPECT_EQ(CountPlayed(SoundType::Warning), 2u);
    Step(10);
    EXPECT_EQ(CountPlayed(SoundType::Warning), 2u) << "once a launch, not once a frame";

    // Both jets are in the air. The two parked helicopters must not be taken in their place, so
    // nothing is chosen.
    cr.Attack();
    EXPECT_EQ(cr._aircraftController.Get(), nullptr);
    EXPECT_EQ(CountPlayed(SoundType::Warning), 2u) << "a refused run sounds no warning";
    for (const Handle<AircraftController>& h : cr.aircraftController) {
        if (h->type == AircraftType::Heli) {
            EXPECT_FALSE(h->GetObject().ActiveSelf());
        }
    }
    cr.DropSoldiers(1);
    EXPECT_EQ(CountPlayed(SoundType::Warning), 3u) << "a helicopter drop sounds it too";
    Step(10);
    EXPECT_EQ(CountPlayed(SoundType::Warning), 3u);
    // Once a jet has parked again it can be chosen again.
    Step(600);
    ASSERT_FALSE(first->GetObject().ActiveSelf());
    cr.Attack();
    EXPECT_EQ(cr._aircraftController.Get(), first);
}

TEST_F(AircraftCRTest, HelicopterFliesToCoverPointAndJetsToTheNext) {
    // Every point has its own x and z, so a target taken from the wrong index cannot match by
    // chance. Two rounds that each use an index and the one after it need three points.
    const std::vector<Vec3> points = {{1, 0, 100}, {2, 0, 130}, {3, 0, 160}};
    // The slab's top lies at y 0 and it reaches from z -50 to 250, below all three points. Without
    // ground the helicopter would hover on and never park for the second round.
    AddGround({0, -0.5f, 100}, {200, 1, 300});
    AircraftCR& cr = MakeDirector(points);
    Step(1);
    struct Case {
        int coverPoint;  // n: the level's index is n while the drop is asked, n + 1 after
    };
    for (Case c : {Case{0}, Case{1}}) {
        SCOPED_TRACE(c.coverPoint);
        level->currentWaveIndex = c.coverPoint;
        cr.DropSoldiers(2);
        AircraftController* heli = cr._aircraftController.Get();
        ASSERT_NE(heli, nullptr);
        EXPECT_EQ(heli->type, AircraftType::Heli);
        EXPECT_FLOAT_EQ(heli->targetPosition.x, points[static_cast<size_t>(c.coverPoint)].x);
        EXPECT_FLOAT_EQ(heli->targetPosition.z, points[static_cast<size_t>(c.coverPoint)].z);
        EXPECT_EQ(heli->myData->maxSoldier, 2);
        EXPECT_EQ(heli->myData->soldierTemplate, &commandoTemplate);

        // Moves the index between the two launches: in the first round the helicopter gets point 0
        // and the jet point 1, in the second they get points 1 and 2.
        level->currentWaveIndex = c.coverPoint + 1;
        cr.Attack();
        AircraftController* jet = cr._aircraftController.Get();
        ASSERT_NE(jet, nullptr);
        EXPECT_FLOAT_EQ(jet->targetPosition.x, points[static_cast<size_t>(c.coverPoint + 1)].x);
        EXPECT_FLOAT_EQ(jet->targetPosition.z, points[static_cast<size_t>(c.coverPoint + 1)].z);
        EXPECT_EQ(jet->myData->Bomb, &bombTemplate);
        // Both share the one record: the helicopter now reads the bombing target.
        EXPECT_EQ(heli->myData.get(), jet->myData.get());
        // The helicopter's own targetPosition was fixed at its launch and checked above; only the
        // shared record has moved on to the jet's point.
        EXPECT_EQ(heli->myData->AttackObj, cr.targetPoints[static_cast<size_t>(c.coverPoint + 1)]);
        Step(1500);  // both sorties end and the aircraft park again
        EXPECT_FALSE(heli->GetObject().ActiveSelf());
        EXPECT_FALSE(jet->GetObject().ActiveSelf());
    }
}

TEST_F(AircraftCRTest, MissingTargetPointRefusesTheLaunchWithOneError) {
    struct Case {
        const char* name;
        bool drop;
    };
    for (Case c : {Case{"drop", true}, Case{"bombing run", false}}) {
        SCOPED_TRACE(c.name);
        AircraftCR& cr = MakeDirector({{0, 0, 100}});
        Step(1);
        // Positions are noted before the refused call, to show afterwards that no aircraft was
        // moved to the launch point.
        std::vector<Vec3> parked;
        for (const Handle<AircraftController>& h : cr.aircraftController) {
            parked.push_back(h->GetTransform().Position());
        }
        // One past the end: the director has a single target point, at index 0.
        level->currentWaveIndex = 1;
        LogCapture log;
        if (c.drop) {
            cr.DropSoldiers(3);
        } else {
            cr.Attack();
        }
        // Several frames run so that an error repeated each frame would push the count above one.
        Step(5);
        size_t errors = 0;
        for (const LogEntry& e : log.Entries()) errors += e.isError ? 1 : 0;
        EXPECT_EQ(errors, 1u);
        EXPECT_TRUE(log.HasErrorContaining("no target point for wave index 1"));
        for (size_t i = 0; i < cr.aircraftController.size(); ++i) {
            AircraftController* a = cr.aircraftController[i].Get();
            EXPECT_FALSE(a->GetObject().ActiveSelf());
            EXPECT_EQ(a->GetTransform().Parent(), &cr.GetTransform());
            EXPECT_EQ(a->GetTransform().Position(), parked[i]);
            EXPECT_EQ(a->currentState, HeliState::None);
        }
        // The next row builds its own director and fleet, so this one is removed first.
        world.Destroy(cr.GetObject());
        Step(1);
    }
}

}  // namespace
}  // namespace fc::test
