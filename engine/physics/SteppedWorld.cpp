#include "engine/physics/SteppedWorld.h"

#include "engine/physics/PhysicsScene.h"

namespace fc {

SteppedWorld::SteppedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                           btConstraintSolver* solver, btCollisionConfiguration* configuration,
                           PhysicsScene& scene)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), scene_(scene) {}

void SteppedWorld::StepExactly(float tickSeconds, int ticks) {
    // Bullet counts its sub-steps as int(accumulated / tick), which rounding can
    // make one short. Starting from an empty accumulator and handing in half a
    // tick more than needed always gives `ticks`, which maxSubSteps then caps.
    m_localTime = 0;
    stepSimulation(tickSeconds * (static_cast<btScalar>(ticks) + btScalar(0.5)), ticks, tickSeconds);
    m_localTime = 0;
}

void SteppedWorld::internalSingleStepSimulation(btScalar timeStep) {
    scene_.BeforeTick();
    btDiscreteDynamicsWorld::internalSingleStepSimulation(timeStep);
    scene_.AfterTick(timeStep);
}

}  // namespace fc
