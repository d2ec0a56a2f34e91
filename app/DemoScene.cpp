/*
 * Builds the demo in two steps: first the stage of camera, lights, primitives, lamp and tracer,
 * then the interface on a canvas. The interface finds the lamp's pulse and the spinning cube by
 * searching the world for their components, so the stage has to be there first. After that the
 * scene runs by itself: the button and the slider act through their listeners, and the components
 * do the rest in their updates.
 */
#include "app/DemoScene.h"

#include <vector>

#include "app/DemoFrameTimeText.h"
#include "app/DemoLightPulse.h"
#include "app/DemoSpinner.h"
#include "engine/core/World.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PointLight.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace fc {

namespace {

// Returns the object so that the caller can go on with it, as the ground and the spinning cube do.
GameObject& Prop(World& world, PrimitiveShape shape, Vec3 at, Vec3 scale, Vec4 color) {
    GameObject& o = world.CreateObject("Prop");
    o.transform.SetPosition(at);
    o.transform.SetLocalScale(scale);
    o.AddComponent<MeshRenderer>(shape, color);
    return o;
}

void BuildStage(World& world) {
    GameObject& eye = world.CreateObject("Camera");
    eye.transform.SetPosition({0, 3.2f, -9});
    eye.transform.SetLocalEulerAngles({14, 0, 0});
    Camera& camera = eye.AddComponent<Camera>();
    camera.fogEnabled = true;
    camera.fogStart = 25.0f;
    camera.fogEnd = 90.0f;

    GameObject& sun = world.CreateObject("Sun");
    sun.transform.SetLocalEulerAngles({50, -35, 0});
    sun.AddComponent<DirectionalLight>();

    // Wide enough that the fog hides its edge.
    GameObject& ground = Prop(world, PrimitiveShape::Plane, {0, 0, 0}, {20, 1, 20}, {0.42f, 0.47f, 0.38f, 1});
    // Nothing in the scene lies below the ground to receive its shadow.
    ground.GetComponent<MeshRenderer>()->castShadows = false;
    ground.GetComponent<MeshRenderer>()->isStatic = true;

    // The only spinner of the stage; BuildInterface reads its speed for the slider's first value.
    Prop(world, PrimitiveShape::Cube, {0, 1, 0}, Vec3(2), {0.85f, 0.12f, 0.1f, 1})
        .AddComponent<DemoSpinner>();
    Prop(world, PrimitiveShape::Sphere, {-3, 0.75f, 1}, Vec3(1.5f), {0.9f, 0.85f, 0.8f, 1});
    Prop(world, PrimitiveShape::Capsule, {3, 1, 1}, Vec3(1), {0.2f, 0.45f, 0.9f, 1});
    Prop(world, PrimitiveShape::Cylinder, {-1.8f, 0.5f, 4}, {1, 0.5f, 1}, {0.8f, 0.7f, 0.2f, 1});
    Prop(world, PrimitiveShape::Cone, {1.8f, 0.75f, 4}, {1.2f, 1.5f, 1.2f}, {0.3f, 0.8f, 0.4f, 1});
    for (int i = 0; i < 8; ++i) {  // a low wall of crates to hide behind
        // The eight centres run from x = -5.6 to -5.6 + 1.6 * 7 = 5.6, so the wall is centred on
        // the cube.
        Prop(world, PrimitiveShape::Cube, {-5.6f + 1.6f * static_cast<float>(i), 0.5f, 8}, {1.5f, 1, 1},
             {0.55f, 0.4f, 0.25f, 1});
    }

    GameObject& lamp = world.CreateObject("Lamp");
    lamp.transform.SetPosition({0, 1.2f, -1.8f});
    PointLight& light = lamp.AddComponent<PointLight>();
    light.color = {1.0f, 0.7f, 0.35f};
    light.range = 8.0f;
    // Dark until the first Pulse(). At zero intensity the pulse's update also disables the glow,
    // so neither shows before the button is pressed.
    light.intensity = 0.0f;
    Billboard& glow = lamp.AddComponent<Billboard>();
    glow.size = 0.9f;
    DemoLightPulse& pulse = lamp.AddComponent<DemoLightPulse>();
    pulse.glow = glow;

    LineRenderer& tracer = world.CreateObject("Tracer").AddComponent<LineRenderer>();
    // The two ends below are world positions, so the object itself needs no placing.
    tracer.useWorldSpace = true;
    tracer.start = {-6, 1.4f, 10};
    tracer.end = {6, 1.0f, 2};
}

// Creates a child of `parent` with a fixed size at an offset from `anchor`, where {0, 0} is the
// bottom left and {0, 1} the top left. Callers add the visible components through GetObject().
RectTransform& Element(World& world, const char* name, Transform& parent, Vec2 anchor, Vec2 size,
                       Vec2 position) {
    GameObject& o = world.CreateObject(name, &parent);
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.SetFixed(anchor, size, position);
    return rt;
}

Text& Label(World& world, Transform& parent, const char* text, float size) {
    GameObject& o = world.CreateObject("Label", &parent);
    // Fills the parent, so the label needs no size or position of its own.
    o.AddComponent<RectTransform>().Stretch();
    Text& t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    return t;
}

void BuildInterface(World& world) {
    GameObject& root = world.CreateObject("Canvas");
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();

    RectTransform& fps = Element(world, "FrameTime", root.transform, {0, 1}, {760, 60}, {30, -20});
    // The pivot matches the anchor, so the text's top left corner sits 30 to the right of the
    // canvas's corner and 20 below it.
    fps.pivot = {0, 1};
    Text& fpsText = fps.GetObject().AddComponent<Text>();
    fpsText.alignment = TextAlignment::UpperLeft;
    fpsText.fontSize = 44.0f;
    // Stays until DemoFrameTimeText writes its first line, which waits for a smoothed frame time
    // of at least 0.1 ms.
    fpsText.text = "frame -";
    fps.GetObject().AddComponent<DemoFrameTimeText>();

    // Bottom left: the lamp button and the spin slider.
    RectTransform& button = Element(world, "FlashButton", root.transform, {0, 0}, {360, 110}, {220, 110});
    button.GetObject().AddComponent<UiImage>().color = {0.15f, 0.15f, 0.18f, 0.85f};
    Button& press = button.GetObject().AddComponent<Button>();
    Label(world, button.GetObject().transform, "Flash the lamp", 40.0f);
    // Null when the world holds no pulse; the button is then still built but does nothing.
    auto* pulse = world.FindFirst<DemoLightPulse>();
    if (pulse != nullptr) press.onClick.AddListener(*pulse, [pulse] { pulse->Pulse(); });

    RectTransform& slider = Element(world, "SpinSlider", root.transform, {0, 0}, {520, 44}, {300, 250});
    slider.GetObject().AddComponent<UiImage>().color = {0.15f, 0.15f, 0.18f, 0.85f};
    GameObject& fill = world.CreateObject("Fill", &slider.GetObject().transform);
    fill.AddComponent<RectTransform>().Stretch();
    fill.AddComponent<UiImage>().color = {0.9f, 0.55f, 0.2f, 1};
    Slider& spin = slider.GetObject().AddComponent<Slider>();
    // The range is even about zero so that the cube can turn both ways. The default speed of 45
    // lies at (45 + 180) / 360 = 0.625 of it.
    spin.minValue = -180.0f;
    spin.maxValue = 180.0f;
    spin.fillRect = fill.GetComponent<RectTransform>();
    std::vector<DemoSpinner*> spinners;
    world.FindAll(spinners);
    // Shows the speed the spinner already has, without raising a change; with no spinner the
    // slider starts at 0, the middle.
    spin.SetValueWithoutNotify(spinners.empty() ? 0.0f : spinners.front()->degreesPerSecond);
    // Searches for the spinners at each change instead of keeping pointers from now, so it reaches
    // those that exist at that moment. `world` is captured by reference and must outlive the
    // listener.
    spin.onValueChanged.AddListener(spin, [&world](float value) {
        std::vector<DemoSpinner*> all;
        world.FindAll(all);
        for (DemoSpinner* s : all) s->degreesPerSecond = value;
    });
    // Same x as the slider and 60 higher, so the caption stands above it.
    RectTransform& caption = Element(world, "SpinCaption", root.transform, {0, 0}, {520, 50}, {300, 310});
    Text& captionText = caption.GetObject().AddComponent<Text>();
    captionText.text = "Spin speed";
    captionText.fontSize = 34.0f;
}

}  // namespace

void BuildDemoScene(World& world) {
    BuildStage(world);
    BuildInterface(world);
}

}  // namespace fc
