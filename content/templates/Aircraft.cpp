#include "content/templates/Aircraft.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/MeshRenderer.h"
#include "game/air/AircraftCR.h"
#include "game/air/AircraftController.h"
#include "game/mission/GameVocabulary.h"

namespace fc {

namespace {

GameObject& AddPart(GameObject& parent, const std::string& name, PrimitiveShape shape,
                    Vec3 position, Vec3 scale, Vec4 color) {
    GameObject& part = parent.GetWorld().CreateObject(name, &parent.transform);
    part.transform.SetLocalPosition(position);
    part.transform.SetLocalScale(scale);
    part.AddComponent<MeshRenderer>(shape, color);
    return part;
}

GameObject& AddPivot(GameObject& parent, const std::string& name, Vec3 position) {
    GameObject& pivot = parent.GetWorld().CreateObject(name, &parent.transform);
    pivot.transform.SetLocalPosition(position);
    return pivot;
}

// Engine hum: looping, positional, at the music level the controller sets on start.
void AddEngineAudio(GameObject& root) {
    AudioSource& source = root.AddComponent<AudioSource>();
    source.loop = true;
    source.playOnEnable = true;
    source.spatialBlend = 1.0f;
    source.maxDistance = 300.0f;
}

void BuildJet(GameObject& root) {
    const Vec4 grey{0.55f, 0.58f, 0.62f, 1.0f};
    AddPart(root, "Body", PrimitiveShape::Capsule, {0, 0, 0}, {1.2f, 4.0f, 1.2f}, grey)
        .transform.SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    AddPart(root, "WingsMesh", PrimitiveShape::Cube, {0, 0, -0.5f}, {9.0f, 0.15f, 2.5f}, grey);
    AddPart(root, "Tail", PrimitiveShape::Cube, {0, 1.0f, -3.5f}, {0.15f, 1.8f, 1.2f}, grey);
    GameObject& turbine = AddPart(root, "Turbine", PrimitiveShape::Cylinder, {0, 0, -4.2f},
                                  {0.8f, 0.1f, 0.8f}, {0.2f, 0.2f, 0.2f, 1.0f});
    turbine.transform.SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    GameObject& drop = AddPivot(root, "BombDropPoint", {0, -1.0f, 0});

    AddEngineAudio(root);
    AircraftController& c = root.AddComponent<AircraftController>();
    c.type = AircraftType::F16;
    c.bombDropPoint = drop;
    c.wing.push_back({"turbine", turbine, {0.0f, 1080.0f, 0.0f}});
}

void BuildHelicopter(GameObject& root) {
    const Vec4 green{0.28f, 0.36f, 0.22f, 1.0f};
    AddPart(root, "Body", PrimitiveShape::Sphere, {0, 0, 0}, {2.6f, 2.2f, 4.0f}, green);
    AddPart(root, "TailBoom", PrimitiveShape::Cube, {0, 0.4f, -4.0f}, {0.4f, 0.4f, 4.5f}, green);
    GameObject& mainRotor = AddPivot(root, "MainRotor", {0, 1.4f, 0});
    AddPart(mainRotor, "Blades", PrimitiveShape::Cube, {0, 0, 0}, {11.0f, 0.06f, 0.4f},
            {0.12f, 0.12f, 0.12f, 1.0f});
    GameObject& tailRotor = AddPivot(root, "TailRotor", {0.3f, 0.6f, -6.2f});
    AddPart(tailRotor, "Blades", PrimitiveShape::Cube, {0, 0, 0}, {0.06f, 2.0f, 0.25f},
            {0.12f, 0.12f, 0.12f, 1.0f});
    // The rope hangs from its pivot: a unit-length mesh below it, so the
    // pivot's y scale is the rope's length in metres.
    GameObject& rope = AddPivot(root, "commandoRope", {1.4f, -1.0f, 0});
    rope.transform.SetLocalScale({1.0f, 0.0f, 1.0f});
    AddPart(rope, "RopeMesh", PrimitiveShape::Cylinder, {0, -0.5f, 0}, {0.06f, 0.5f, 0.06f},
            {0.45f, 0.35f, 0.2f, 1.0f});

    AddEngineAudio(root);
    AircraftController& c = root.AddComponent<AircraftController>();
    c.type = AircraftType::Heli;
    c.commandoRope = rope;
    c.hitMask = kAllLayers & ~LayerBit(kEnemyBodyPartLayer);
    c.wing.push_back({"main rotor", mainRotor, {0.0f, 900.0f, 0.0f}});
    c.wing.push_back({"tail rotor", tailRotor, {1400.0f, 0.0f, 0.0f}});
}

}  // namespace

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
    const bool ownBuild = !world.IsBuilding();
    if (ownBuild) {
        world.BeginBuild(parent != nullptr ? parent->Owner().Scene()
                                           : world.Scenes().ActiveScene());
    }
    GameObject& root = world.CreateObject("AircraftCR", parent);
    root.transform.SetPosition(options.directorPosition);
    GameObject& start = world.CreateObject("StartAirbase", &root.transform);
    start.transform.SetPosition(options.startAirbase);
    GameObject& end = world.CreateObject("EndAirbase", &root.transform);
    end.transform.SetPosition(options.endAirbase);

    AircraftCR& director = root.AddComponent<AircraftCR>();
    director.aircrafts = {&JetTemplate(), &HelicopterTemplate()};
    director.bombTemplate = bombTemplate;
    director.soldierTemplate = commandoTemplate;
    director.startAirbases = start;
    director.endAirbases = end;
    director.totalForce = options.totalForce;
    director.aircraftSpeed = options.aircraftSpeed;
    director.targetPoints = targetPoints;
    if (ownBuild) world.EndBuild();
    return director;
}

}  // namespace fc
