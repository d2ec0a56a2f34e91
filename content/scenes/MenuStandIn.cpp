/*
 * Builds a one-button menu under a single canvas object: an opaque backdrop, a title and a button
 * with an icon and a caption. A tap on the button runs a listener that calls the component on the
 * canvas object, and that asks the world's scenes to load the gameplay scene. Elements other than
 * the backdrop are placed by offsets from their parent's centre, with y growing upward.
 */
#include "content/scenes/MenuStandIn.h"

#include "content/scenes/GameplayScene.h"
#include "content/ui/IconPainter.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace fc {

namespace {

constexpr Vec4 kBackdrop{0.07f, 0.08f, 0.10f, 1.0f};
constexpr Vec4 kGreenButton{0.16f, 0.50f, 0.24f, 1.0f};
constexpr Vec4 kWhite{1.0f};
constexpr Vec4 kGold{1.0f, 0.80f, 0.18f, 1.0f};

// Starts the stored mission as the mission selection would: the gameplay
// scene in place of this one.
class MenuStandInPlay : public Component {
  public:
    void OnPlayButtonClick() { GetWorld().Scenes().LoadScene(kGameplaySceneName); }
};

RectTransform& Element(World& world, const char* name, Transform& parent, Vec2 size,
                       Vec2 position) {
    GameObject& o = world.CreateObject(name, &parent);
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.SetFixed({0.5f, 0.5f}, size, position);
    return rt;
}

Text& AddText(World& world, const char* name, Transform& parent, Vec2 size, Vec2 position,
              const char* text, float fontSize, Vec4 color) {
    Text& t = Element(world, name, parent, size, position).GetObject().AddComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    return t;
}

std::shared_ptr<const Image> PaintPlay() {
    IconPainter p(128, 128);
    // Corners are fractions of the square picture, with y growing downward; the middle corner lies
    // at the right edge, so the triangle points right.
    p.Triangle({0.2f, 0.08f}, {0.92f, 0.5f}, {0.2f, 0.92f}, kWhite);
    return p.Finish();
}

}  // namespace

void BuildMenuStandIn(World& world) {
    GameObject& menu = world.CreateObject("MainMenu");
    Canvas& canvas = menu.AddComponent<Canvas>();
    canvas.referenceResolution = Vec2(1920.0f, 1080.0f);
    canvas.matchWidthOrHeight = 1.0f;
    MenuStandInPlay& play = menu.AddComponent<MenuStandInPlay>();
    // Created before the title and the button, so it is drawn beneath them.
    GameObject& backdrop = world.CreateObject("Backdrop", &menu.transform);
    backdrop.AddComponent<RectTransform>().Stretch();
    backdrop.AddComponent<UiImage>().color = kBackdrop;

    AddText(world, "Title", menu.transform, {1400.0f, 200.0f}, {0.0f, 220.0f}, "FORWARD COVER",
            140.0f, kGold);
    GameObject& button =
        Element(world, "PlayButton", menu.transform, {420.0f, 170.0f}, {0.0f, -120.0f}).GetObject();
    button.AddComponent<UiImage>().color = kGreenButton;
    // The component is passed as the listener's owner as well as captured by reference; both it
    // and the button live under the same menu object.
    button.AddComponent<Button>().onClick.AddListener(play, [&play] { play.OnPlayButtonClick(); });
    // Icon and caption share the 420-unit plate without touching: the icon spans x -178 to -82,
    // the caption box -80 to 180.
    UiImage& icon =
        Element(world, "Icon", button.transform, {96.0f, 96.0f}, {-130.0f, 0.0f}).GetObject()
            .AddComponent<UiImage>();
    icon.sprite = PaintPlay();
    icon.raycastTarget = false;
    AddText(world, "Caption", button.transform, {260.0f, 170.0f}, {50.0f, 0.0f}, "PLAY", 72.0f,
            kWhite);
}

}  // namespace fc
