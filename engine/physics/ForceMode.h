#pragma once
// How RigidBody::AddForce reads its vector. Velocities after one physics step
// of length dt for a body of mass m (no gravity, no drag):
//   Force          newtons, spread over the step:     v += F * dt / m
//   Acceleration   m/s^2, spread over the step:       v += a * dt  (mass ignored)
//   Impulse        newton-seconds, at once:           v += J / m
//   VelocityChange m/s, at once:                      v += dv      (mass ignored)
// Force and Acceleration last for the next physics step only ("add once, as a force").

#include <cstdint>

namespace fc {

enum class ForceMode : uint8_t { Force, Acceleration, Impulse, VelocityChange };

}  // namespace fc
