/*
 * Builds the jet and the helicopter out of primitive meshes and sets up the director that flies
 * them. JetTemplate and HelicopterTemplate each wrap a build function that hangs parts, pivots and
 * engine audio under a root, then adds an AircraftController and hands it the objects it works on,
 * so those objects have to exist first. BuildAirAttack gives both templates to an AircraftCR along
 * with its airbases, targets and tuning, and keeps a world build open until those fields are set.
 * The nose points along +z in both models.
 */
#include "content/templates/Aircraft.h"

#include <string>

#include "content/audio/GameSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/MeshRenderer.h"
#include "game/air/AircraftCR.h"
#include "game/air/AircraftController.h"
#include "game/mission/GameVocabulary.h"

namespace fc {

namespace {

// Position and scale are local, so a part under a scaled parent is stretched with it. The returned
// reference lets the caller hang more parts on it or adjust its renderer.
GameObject& AddPart(GameObject& parent, const std::string& name, PrimitiveShape shape,
                    Vec3 position, Vec3 scale, Vec4 color) {
    GameObject& part = parent.GetWorld().CreateObject(name, &parent.transform);
    part.transform.SetLocalPosition(position);
    part.transform.SetLocalScale(scale);
    part.AddComponent<MeshRenderer>(shape, color);
    return part;
}

// The turn is applied to the part alone, after its scale: scale values follow the shape's own
// axes. A capsule scaled 4 on y and pitched by 90 degrees is therefore long on z.
GameObject& AddTurnedPart(GameObject& parent, const std::string& name, PrimitiveShape shape,
                          Vec3 position, Vec3 scale, Vec4 color, Vec3 eulerDegrees) {
    GameObject& part = AddPart(parent, name, shape, position, scale, color);
    part.transform.SetLocalEulerAngles(eulerDegrees);
    return part;
}

// A pivot has no mesh and keeps unit scale, so children can be sized directly in metres and turn
// about its origin without shearing.
GameObject& AddPivot(GameObject& parent, const std::string& name, Vec3 position) {
    GameObject& pivot = parent.GetWorld().CreateObject(name, &parent.transform);
    pivot.transform.SetLocalPosition(position);
    return pivot;
}

// Engine hum: looping, positional, at the music level the controller sets on
// start. It plays while the aircraft is active, that is while it flies.
// `fullWithin` metres: the aircraft pass tens of metres away, so the sound
// keeps its full level that far out instead of the default one metre.
void AddEngineAudio(GameObject& root, const AudioClipRef& clip, float fullWithin) {
    AudioSource& source = root.AddComponent<AudioSource>();
    source.clip = clip;
    source.minDistance = fullWithin;
    source.loop = true;
    source.playOnEnable = true;
    source.spatialBlend = 1.0f;
    source.maxDistance = 300.0f;
}

// The model runs along z, nose to flame. The capsule primitive is 2 units tall and 1 wide, so the
// body is 8 m long and 1.2 m thick, from z -4 to 4; nose, turbine and flame are placed around
// those two ends.
void BuildJet(GameObject& root) {
    const Vec4 grey{0.52f, 0.55f, 0.58f, 1.0f};
    const Vec4 dark{0.36f, 0.38f, 0.41f, 1.0f};
    const Vec4 canopy{0.10f, 0.14f, 0.20f, 1.0f};
    const Vec4 marking{0.52f, 0.13f, 0.11f, 1.0f};
    AddTurnedPart(root, "Body", PrimitiveShape::Capsule, {0, 0, 0}, {1.2f, 4.0f, 1.2f}, grey,
                  {90.0f, 0.0f, 0.0f});
    AddTurnedPart(root, "Nose", PrimitiveShape::Cone, {0, 0, 4.6f}, {0.9f, 1.6f, 0.9f}, dark,
                  {90.0f, 0.0f, 0.0f});
    AddPart(root, "Canopy", PrimitiveShape::Sphere, {0, 0.55f, 1.9f}, {0.7f, 0.6f, 2.0f}, canopy);
    // Swept wings and tailplanes: slabs yawed back from the root.
    for (float side : {-1.0f, 1.0f}) {
        // Position and yaw both carry the sign of side: the left slab sits at x -2.4 turned by -28
        // degrees, the right one at 2.4 turned by 28, which mirrors them. The two share one name,
        // so a lookup by name can't tell them apart.
        AddTurnedPart(root, "WingsMesh", PrimitiveShape::Cube, {side * 2.4f, -0.15f, -0.9f},
                      {4.4f, 0.14f, 2.2f}, grey, {0.0f, side * 28.0f, 0.0f});
        AddTurnedPart(root, "Tailplane", PrimitiveShape::Cube, {side * 1.3f, 0.0f, -3.9f},
                      {2.0f, 0.1f, 1.1f}, grey, {0.0f, side * 30.0f, 0.0f});
        AddPart(root, "Intake", PrimitiveShape::Cube, {side * 0.75f, -0.2f, 0.4f},
                {0.45f, 0.7f, 2.4f}, dark);
    }
    AddTurnedPart(root, "Tail", PrimitiveShape::Cube, {0, 1.1f, -3.6f}, {0.15f, 2.0f, 1.5f}, grey,
                  {-20.0f, 0.0f, 0.0f});
    AddTurnedPart(root, "TailTip", PrimitiveShape::Cube, {0, 1.95f, -3.95f}, {0.17f, 0.35f, 1.1f},
                  marking, {-20.0f, 0.0f, 0.0f});
    GameObject& turbine = AddPart(root, "Turbine", PrimitiveShape::Cylinder, {0, 0, -4.2f},
                                  {0.8f, 0.1f, 0.8f}, {0.2f, 0.2f, 0.2f, 1.0f});
    // The disc's own axis is y. This pitch lays it along the fuselage, and the wing entry below
    // gives its rate on y to match; change one and the other has to follow.
    turbine.transform.SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    // Blades across the nozzle, so its spin shows.
    AddPart(turbine, "TurbineVane", PrimitiveShape::Cube, {0, 0, 0}, {1.0f, 1.1f, 0.12f},
            {0.35f, 0.32f, 0.3f, 1.0f});
    GameObject& flame =
        AddTurnedPart(root, "Afterburner", PrimitiveShape::Cone, {0, 0, -4.9f}, {0.6f, 1.2f, 0.6f},
                      {1.0f, 0.6f, 0.2f, 1.0f}, {-90.0f, 0.0f, 0.0f});
    // The renderer is certain to be there, since AddTurnedPart has just added it through AddPart.
    // Emission keeps the flame bright without scene light, and a flame should cast no shadow.
    flame.GetComponent<MeshRenderer>()->material.emissive = {1.0f, 0.55f, 0.15f};
    flame.GetComponent<MeshRenderer>()->castShadows = false;
    // The body's radius is 0.6 m, so a point 1 m down leaves 0.4 m between the hull and the bomb's
    // origin.
    GameObject& drop = AddPivot(root, "BombDropPoint", {0, -1.0f, 0});

    AddEngineAudio(root, JetEngineClip(), 40.0f);
    AircraftController& c = root.AddComponent<AircraftController>();
    c.type = AircraftType::F16;
    c.bombDropPoint = drop;
    c.wing.push_back({"turbine", turbine, {0.0f, 1080.0f, 0.0f}});
}

// Both rotors hang from unscaled pivots outside the hull's meshes, so turning a pivot swings its
// blades and leaves the rest of the model still.
void BuildHelicopter(GameObject& root) {
    const Vec4 body{0.40f, 0.39f, 0.30f, 1.0f};
    const Vec4 belly{0.30f, 0.30f, 0.24f, 1.0f};
    const Vec4 glass{0.12f, 0.17f, 0.22f, 1.0f};
    const Vec4 metal{0.12f, 0.12f, 0.12f, 1.0f};
    const Vec4 marking{0.52f, 0.13f, 0.11f, 1.0f};
    AddPart(root, "Body", PrimitiveShape::Cube, {0, 0, -0.2f}, {2.2f, 1.9f, 3.6f}, body);
    AddPart(root, "Belly", PrimitiveShape::Cube, {0, -0.85f, -0.2f}, {2.0f, 0.3f, 3.4f}, belly);
    AddPart(root, "Nose", PrimitiveShape::Sphere, {0, -0.05f, 1.7f}, {2.1f, 1.8f, 2.2f}, body);
    AddPart(root, "Cockpit", PrimitiveShape::Sphere, {0, 0.25f, 2.15f}, {1.7f, 1.1f, 1.5f}, glass);
    AddPart(root, "EngineHousing", PrimitiveShape::Cube, {0, 1.1f, -0.6f}, {1.2f, 0.5f, 2.4f},
            belly);
    AddTurnedPart(root, "TailBoom", PrimitiveShape::Cube, {0, 0.45f, -4.1f}, {0.45f, 0.5f, 4.6f},
                  body, {-4.0f, 0.0f, 0.0f});
    AddPart(root, "TailFin", PrimitiveShape::Cube, {0, 1.1f, -6.1f}, {0.12f, 1.5f, 0.9f}, marking);
    AddPart(root, "TailPlane", PrimitiveShape::Cube, {0, 0.55f, -5.6f}, {1.8f, 0.08f, 0.5f}, body);
    for (float side : {-1.0f, 1.0f}) {
        AddPart(root, "Skid", PrimitiveShape::Cube, {side * 0.95f, -1.45f, 0.1f},
                {0.1f, 0.1f, 3.6f}, metal);
        for (float z : {-0.9f, 1.0f}) {
            AddPart(root, "SkidStrut", PrimitiveShape::Cube, {side * 0.9f, -1.2f, z},
                    {0.08f, 0.5f, 0.08f}, metal);
        }
        AddPart(root, "StubWing", PrimitiveShape::Cube, {side * 1.5f, -0.3f, -0.5f},
                {1.0f, 0.1f, 0.7f}, belly);
        // The cylinder is 2 units tall, so a y scale of 0.5 makes a pod 1 m long, and the pitch
        // points it forward.
        AddTurnedPart(root, "RocketPod", PrimitiveShape::Cylinder, {side * 1.8f, -0.5f, -0.4f},
                      {0.35f, 0.5f, 0.35f}, metal, {90.0f, 0.0f, 0.0f});
    }
    GameObject& mainRotor = AddPivot(root, "MainRotor", {0, 1.55f, -0.4f});
    AddPart(mainRotor, "Hub", PrimitiveShape::Cylinder, {0, 0, 0}, {0.4f, 0.15f, 0.4f}, metal);
    AddPart(mainRotor, "Blades", PrimitiveShape::Cube, {0, 0.1f, 0}, {11.0f, 0.06f, 0.35f}, metal);
    AddPart(mainRotor, "Blades", PrimitiveShape::Cube, {0, 0.1f, 0}, {0.35f, 0.06f, 11.0f}, metal);
    // These blades lie in the y-z plane, so the matching wing entry turns about x, while the main
    // rotor's blades lie flat and turn about y.
    GameObject& tailRotor = AddPivot(root, "TailRotor", {0.3f, 1.1f, -6.4f});
    AddPart(tailRotor, "Blades", PrimitiveShape::Cube, {0, 0, 0}, {0.06f, 2.0f, 0.22f}, metal);
    AddPart(tailRotor, "Blades", PrimitiveShape::Cube, {0, 0, 0}, {0.06f, 0.22f, 2.0f}, metal);
    // The rope hangs from its pivot: a unit-length mesh below it, so the
    // pivot's y scale is the rope's length in metres.
    GameObject& rope = AddPivot(root, "commandoRope", {1.4f, -1.0f, 0});
    // Zero length at the start: the rope is invisible until something raises the y scale.
    rope.transform.SetLocalScale({1.0f, 0.0f, 1.0f});
    // A 2-unit cylinder scaled by 0.5 is 1 unit long, and centred at -0.5 it spans 0 to -1 below
    // the pivot. With a pivot y scale of 12 it reaches from 0 to -12, its top end staying put.
    AddPart(rope, "RopeMesh", PrimitiveShape::Cylinder, {0, -0.5f, 0}, {0.06f, 0.5f, 0.06f},
            {0.45f, 0.35f, 0.2f, 1.0f});

    AddEngineAudio(root, HelicopterRotorClip(), 25.0f);
    AircraftController& c = root.AddComponent<AircraftController>();
    c.type = AircraftType::Heli;
    c.commandoRope = rope;
    // Clears one bit from the full mask. Without this the hit boxes of soldiers below could be
    // taken for ground by the hover probe.
    c.hitMask = kAllLayers & ~LayerBit(kEnemyBodyPartLayer);
    c.wing.push_back({"main rotor", mainRotor, {0.0f, 900.0f, 0.0f}});
    c.wing.push_back({"tail rotor", tailRotor, {1400.0f, 0.0f, 0.0f}});
}

}  // namespace

// The function-local static is constructed on the first call and lives until the program ends, so
// the pointer the director keeps to it stays valid.
const Template& JetTemplate() {
    static const Template jet("Jet", BuildJet);
    return jet;
}

const Template& HelicopterTemplate() {
    static const Template heli("Helicopter", BuildHelicopter);
    return heli;
}

AircraftCR& BuildAirAttack(World& world, const std::vector<Handle<GameObject>>& targetPoints,
                           TemplateRef commandoTemplate, TemplateRef bombTemplate,
                           const AirAttackOptions& options, Transform* parent) {
    // Remembers whether the build is opened here. If the caller already has one running, it stays
    // open on return and the caller ends it; closing it here would cut the caller's build short.
    const bool ownBuild = !world.IsBuilding();
    if (ownBuild) {
        world.BeginBuild(parent != nullptr ? parent->Owner().Scene()
                                           : world.Scenes().ActiveScene());
    }
    GameObject& root = world.CreateObject("AircraftCR", parent);
    // The root is placed before its children exist. Moving it later would carry both airbases away
    // from the positions set below.
    root.transform.SetPosition(options.directorPosition);
    GameObject& start = world.CreateObject("StartAirbase", &root.transform);
    start.transform.SetPosition(options.startAirbase);
    GameObject& end = world.CreateObject("EndAirbase", &root.transform);
    end.transform.SetPosition(options.endAirbase);

    AircraftCR& director = root.AddComponent<AircraftCR>();
    // The order matters: the fleet alternates through this list starting with the jet, so a
    // totalForce of 5 gives three jets and two helicopters.
    director.aircrafts = {&JetTemplate(), &HelicopterTemplate()};
    director.bombTemplate = bombTemplate;
    director.soldierTemplate = commandoTemplate;
    director.startAirbases = start;
    director.endAirbases = end;
    director.totalForce = options.totalForce;
    director.aircraftSpeed = options.aircraftSpeed;
    director.targetPoints = targetPoints;
    // Must stay after the last field assignment, because the director builds its fleet from these
    // fields when it is created.
    if (ownBuild) world.EndBuild();
    return director;
}

}  // namespace fc
