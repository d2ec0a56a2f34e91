#pragma once
// Bullet's dynamics world run in exact sub-steps, with hooks before and after
// every tick (engine-internal).

#include <btBulletDynamicsCommon.h>

namespace fc {

class PhysicsScene;

class SteppedWorld final : public btDiscreteDynamicsWorld {
public:
    SteppedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                 btConstraintSolver* solver, btCollisionConfiguration* configuration,
                 PhysicsScene& scene);

    // Runs exactly `ticks` ticks of `tickSeconds` each; forces applied before
    // the call act over all of them and are cleared afterwards.
    void StepExactly(float tickSeconds, int ticks);

protected:
    void internalSingleStepSimulation(btScalar timeStep) override;

private:
    PhysicsScene& scene_;
};

}  // namespace fc
