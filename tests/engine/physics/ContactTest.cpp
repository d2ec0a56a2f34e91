// Collision and trigger callbacks: once per contact start, to both objects,
// seen within sub-steps, and safe against removal during dispatch.
#include "PhysicsFixture.h"

namespace fc::test {
namespace {

// Drives a physics world and counts the callbacks objects receive when they collide or when
// something enters or leaves a trigger. Each test builds objects, attaches recorders to those it
// listens to, runs a fixed number of 20 ms frames and compares the counts with what the motion
// must produce. The recorder's onEvent hook runs inside the callback, which lets two tests destroy
// or deactivate an object in the middle of dispatch.
class ContactTest : public PhysicsFixture {
protected:
    ContactRecorder& Record(GameObject& o) { return o.AddComponent<ContactRecorder>(); }

    // A ball with gravity off, moving at `velocity`, after it has joined the simulation.
    GameObject& Shot(const std::string& name, Vec3 position, Vec3 velocity, float radius = 0.1f) {
        GameObject& b = Ball(name, position, radius);
        auto& body = *b.GetComponent<RigidBody>();
        body.useGravity = false;
        body.SetVelocity(velocity);
        return b;
    }

    GameObject& Zone(Vec3 position) {
        GameObject& z = Box("Zone", position, false);
        auto& c = *z.GetComponent<BoxCollider>();
        // Reaches 1 unit each way from the zone's position; the tests below work out entry and
        // exit times from this.
        c.size = Vec3(2.0f);
        c.isTrigger = true;
        return z;
    }
};

TEST_F(ContactTest, CollisionBeginReachesBothObjectsOncePerContactStart) {
    auto& ground = Record(Ground());
    GameObject& ball = Ball("Ball", Vec3(0.0f, 1.25f, 0.0f));
    auto& ballLog = Record(ball);
    // The ball's underside starts 1 m up and lands after about 0.45 s of these 1.2 s. It then lies
    // on the ground for the rest, so a begin repeated during resting contact would raise the count
    // above 1.
    Step(60);
    ASSERT_EQ(ballLog.collisions, 1) << "resting contact is one begin";
    ASSERT_EQ(ground.collisions, 1);

    // A collision is told from the receiver's side: gameObject and rigidBody are the other
    // party's, thisCollider is its own. This reference points into the recorder, and the next
    // collision overwrites it, so it is read before the second drop.
    const Collision& b = ballLog.last;
    EXPECT_EQ(b.gameObject->name, "Ground");
    EXPECT_FALSE(b.rigidBody) << "the ground is static";
    EXPECT_EQ(b.thisCollider.Get(), ball.GetComponent<Collider>());
    EXPECT_NEAR(b.relativeVelocity.y, -4.43f, 0.25f) << "impact speed after a 1 m fall";
    ASSERT_GE(b.contactCount, 1);
    EXPECT_NEAR(b.contacts[0].normal.y, 1.0f, 1e-3f) << "from the ground towards the ball";
    EXPECT_NEAR(b.contacts[0].point.y, 0.0f, 0.05f);

    const Collision& g = ground.last;
    EXPECT_EQ(g.gameObject->name, "Ball");
    EXPECT_EQ(g.rigidBody.Get(), ball.GetComponent<RigidBody>());
    EXPECT_NEAR(g.relativeVelocity.y, -b.relativeVelocity.y, 1e-5f);
    EXPECT_NEAR(g.contacts[0].normal.y, -1.0f, 1e-3f);

    // Lifted and dropped again: a new contact start.
    ball.transform.SetPosition(Vec3(0.0f, 1.25f, 0.0f));
    Step(60);
    EXPECT_EQ(ballLog.collisions, 2);
    EXPECT_EQ(ground.collisions, 2);
}

TEST_F(ContactTest, ContactThatBeginsAndEndsWithinOneStepIsReportedOnce) {
    physics.SetSubSteps(4);  // ticks of 5 ms
    GameObject& floor = Ground();
    floor.GetComponent<Collider>()->bounciness = 1.0f;
    auto& floorLog = Record(floor);
    Step(1);
    // 20 m/s is 0.1 m per tick: it meets the floor in the second tick and is
    // beyond the contact margin again in the third.
    GameObject& ball = Shot("Ball", Vec3(0.0f, 0.195f, 0.0f), Vec3(0.0f, -20.0f, 0.0f));
    ball.GetComponent<Collider>()->bounciness = 1.0f;
    auto& ballLog = Record(ball);
    // The contact is already over when this step ends, so a comparison of the states before and
    // after the step would miss it.
    Step(1);
    EXPECT_GT(ball.GetComponent<RigidBody>()->Velocity().y, 15.0f) << "it bounced within the step";
    EXPECT_GT(ball.transform.Position().y, 0.2f);
    EXPECT_EQ(ballLog.collisions, 1);
    EXPECT_EQ(floorLog.collisions, 1);
    Step(10);
    EXPECT_EQ(ballLog.collisions, 1) << "no second begin while it flies off";
}

TEST_F(ContactTest, TriggerBeginAndEndReachBothSidesInOrder) {
    auto& zoneLog = Record(Zone(Vec3(3.0f, 0.0f, 0.0f)));
    auto& shotLog = Record(Shot("Shot", Vec3(0.0f), Vec3(5.0f, 0.0f, 0.0f)));
    Box("StaticProp", Vec3(3.0f, 0.0f, 0.8f), false);  // static inside the zone: never reported
    // The zone spans x = 2 to 4. At 5 m/s the ball of radius 0.1 touches it at x = 1.9 after 0.38
    // s, is at x = 3 here, and has passed x = 4.1 well before the 70th step, where x = 7.
    Step(30);  // 0.6 s: inside
    EXPECT_EQ(zoneLog.triggerBegins, 1);
    EXPECT_EQ(zoneLog.triggerEnds, 0);
    EXPECT_EQ(shotLog.triggerBegins, 1);
    Step(40);  // out the far side
    EXPECT_EQ(zoneLog.triggerEnds, 1);
    EXPECT_EQ(shotLog.triggerEnds, 1);
    // The recorder puts "-" before the name on an end, so this checks the order as well, and the
    // exact list leaves no room for StaticProp.
    EXPECT_EQ(zoneLog.others, (std::vector<std::string>{"Shot", "-Shot"}));
    EXPECT_EQ(zoneLog.collisions + shotLog.collisions, 0) << "a trigger never collides";
    EXPECT_NEAR(shotLog.GetObject().GetComponent<RigidBody>()->Velocity().x, 5.0f, 1e-4f)
        << "and never pushes";
}

TEST_F(ContactTest, KinematicBodyTriggersAndLeavingGivesTheEnd) {
    auto& zoneLog = Record(Zone(Vec3(0.0f)));
    GameObject& mover = Box("Mover", Vec3(5.0f, 0.0f, 0.0f));
    mover.GetComponent<RigidBody>()->isKinematic = true;
    // Simulated outside the zone first, so the begin comes from moving in and not from joining the
    // world already inside.
    Step(2);
    mover.transform.SetPosition(Vec3(0.5f, 0.0f, 0.0f));
    Step(2);
    EXPECT_EQ(zoneLog.triggerBegins, 1);
    mover.SetActive(false);  // leaves the simulation while inside
    Step(1);
    EXPECT_EQ(zoneLog.triggerEnds, 1) << "the zone hears that it left";
    mover.SetActive(true);
    Step(2);
    // The mover never changed position; becoming active again inside the zone counts as a fresh
    // entry.
    EXPECT_EQ(zoneLog.triggerBegins, 2);
}

TEST_F(ContactTest, RemovingObjectsInsideCallbacksIsSafe) {
    GameObject& wall = Box("Wall", Vec3(2.0f, 0.0f, 0.0f), false);
    auto& wallLog = Record(wall);
    GameObject& rocket = Shot("Rocket", Vec3(0.0f), Vec3(20.0f, 0.0f, 0.0f));
    int rocketHits = 0;
    // Like a rocket: it removes itself on its first collision.
    Record(rocket).onEvent = [&](ContactRecorder& r) {
        // Counted in a local of the test, because the recorder goes away with the rocket.
        ++rocketHits;
        r.GetWorld().Destroy(r.GetObject());
    };
    // Once the rocket is destroyed the plain reference dangles; the handle can still be asked
    // whether the object exists.
    Handle<GameObject> rocketHandle(rocket);
    Step(10);
    EXPECT_EQ(rocketHits, 1);
    EXPECT_FALSE(rocketHandle) << "freed at the end of its frame";
    EXPECT_EQ(wallLog.collisions, 1) << "the wall still heard the hit";
    Step(10);
    EXPECT_EQ(wallLog.collisions, 1);
}

TEST_F(ContactTest, ReceiversSwitchedOffDuringDispatchGetNoFurtherEvents) {
    GameObject& ground = Ground();
    auto& groundLog = Record(ground);
    // The ground switches itself off at its first collision.
    groundLog.onEvent = [](ContactRecorder& r) { r.GetObject().SetActive(false); };
    auto& a = Record(Ball("A", Vec3(-1.0f, 1.0f, 0.0f)));
    auto& b = Record(Ball("B", Vec3(1.0f, 1.0f, 0.0f)));
    auto& cLog = Record(Ball("C", Vec3(3.0f, 1.0f, 0.0f)));
    // All three balls start at the same height and so land in the same step, after about 0.39 s.
    // The rest of the 0.8 s gives them time to drop below y = 0; on solid ground their centres
    // would stay at 0.25.
    Step(40);
    EXPECT_EQ(groundLog.collisions, 1) << "the second landing in the same step is skipped";
    EXPECT_EQ(a.collisions + b.collisions + cLog.collisions, 3) << "each ball heard its own landing";
    EXPECT_LT(a.GetObject().transform.Position().y, 0.0f) << "then the balls fall: the ground is gone";
}

}  // namespace
}  // namespace fc::test
