#include "content/scenes/WeaponsStoreScreen.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "content/ui/IconPainter.h"
#include "content/ui/ScreenIcons.h"
#include "content/ui/ScreenParts.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanRig.h"
#include "engine/anim/PoseDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/kit/RigMeshes.h"
#include "game/kit/WeaponData.h"
#include "game/menu/DragHandler.h"
#include "game/menu/MenuPlayer.h"
#include "game/menu/Rotator.h"
#include "game/menu/WeaponDetail.h"
#include "game/menu/WeaponsStore.h"

namespace fc {

namespace {

using namespace screen;

// Canvas units at the 1920 x 1080 reference. The top 140 units belong to
// the menu's back, home and balance bar; buttons are 150 tall. An element
// anchored at a point of the screen has its pivot there: the position is
// that corner's (or edge middle's) offset from it.
constexpr float kMargin = 70.0f;
constexpr Vec2 kCardSize{660.0f, 680.0f};
constexpr Vec2 kCardAt{-kMargin, 50.0f};  // right edge's middle, from the screen's
// Beside the viewport, where cards wait and leave to.
constexpr float kCardTravel = 700.0f;
constexpr Vec2 kArrowSize{150.0f, 150.0f};
constexpr Vec2 kWideButton{320.0f, 150.0f};
constexpr Vec2 kPlayButton{420.0f, 150.0f};
constexpr float kButtonRowY = 25.0f;  // bottom edge, from the screen's
constexpr float kTitleSize = 72.0f;
constexpr float kLabelSize = 52.0f;
constexpr float kStatSize = 38.0f;
constexpr float kHintSize = 30.0f;

// The palette of the gameplay screens; panels let the 3D scene show through.
const Vec4 kPlateColor = WithAlpha(kPanelColor, 0.85f);
constexpr Vec4 kBarBack{0.22f, 0.24f, 0.27f, 1.0f};

// The menu character stands on the menu's stage, seen by "MenuCamera" from
// (0, 1.4, 4.2): in the middle of the picture, between the play button and
// the cards, turned towards the free side so the weapon shows side on.
constexpr Vec3 kCharacterAt{0.0f, 0.0f, 1.0f};
constexpr float kCharacterYaw = 50.0f;  // degrees
// Degrees of turn per window pixel of drag and second of frame time.
constexpr float kDragSpeed = 20.0f;

// The ground of a chevron: white on clear, tinted by its image.
std::shared_ptr<const Image> PaintChevron(bool right) {
    constexpr int kPixels = 128;
    IconPainter p(kPixels, kPixels);
    const float tip = right ? 0.8f : 0.2f;
    const float back = right ? 0.35f : 0.65f;
    p.Line({back, 0.16f}, {tip, 0.5f}, 0.14f, kWhite);
    p.Line({tip, 0.5f}, {back, 0.84f}, 0.14f, kWhite);
    return p.Finish();
}

const std::array<std::shared_ptr<const Image>, 2>& Chevrons() {
    static const std::array<std::shared_ptr<const Image>, 2> chevrons{PaintChevron(false),
                                                                      PaintChevron(true)};
    return chevrons;
}

UiImage& AddImage(World& world, const std::string& name, Transform& parent, Vec2 size,
                  Vec2 position, Vec4 color, const std::shared_ptr<const Image>& sprite = nullptr) {
    return AddPicture(world, name, parent, size, position, sprite, color);
}

// A plate with an icon (and a caption beside it when there is one); `click`
// runs on a tap while `owner` exists.
GameObject& AddButton(World& world, Transform& parent, const char* name, Vec2 anchor, Vec2 size,
                      Vec2 position, const std::shared_ptr<const Image>& icon, const char* caption,
                      Vec4 plate, Component& owner, std::function<void()> click) {
    GameObject& o = AddElement(world, name, parent, anchor, size, position).GetObject();
    o.AddComponent<UiImage>().color = plate;
    o.AddComponent<Button>().onClick.AddListener(owner, std::move(click));
    if (caption[0] == '\0') {
        AddImage(world, "Icon", o.transform, {100.0f, 100.0f}, {}, kWhite, icon);
        return o;
    }
    AddImage(world, "Icon", o.transform, {84.0f, 84.0f}, {-size.x * 0.5f + 62.0f, 0.0f}, kWhite,
             icon);
    AddText(world, "Caption", o.transform, {size.x - 110.0f, size.y}, {50.0f, 0.0f}, caption,
            kLabelSize);
    return o;
}

// Shows the menu character while the store screen is shown, and only then.
class StoreCharacterSwitch : public Component {
  public:
    Handle<GameObject> character;

  protected:
    void OnEnable() override { Show(true); }
    void OnDisable() override { Show(false); }

  private:
    void Show(bool shown) {
        if (GameObject* c = character.Get()) c->SetActive(shown);
    }
};

// One stat row of a card: caption on the left, a bar that fills from the left.
UiImage& AddStatBar(World& world, Transform& card, const char* caption, float y) {
    AddText(world, std::string(caption) + "Caption", card, {250.0f, 60.0f}, {-180.0f, y}, caption,
            kStatSize, kGrey, TextAlignment::MiddleLeft);
    UiImage& back =
        AddImage(world, std::string(caption) + "Bar", card, {330.0f, 30.0f}, {140.0f, y}, kBarBack);
    GameObject& fill = world.CreateObject("Fill", &back.GetObject().transform);
    fill.AddComponent<RectTransform>().Stretch(4.0f, 4.0f, 4.0f, 4.0f);
    UiImage& bar = fill.AddComponent<UiImage>();
    bar.color = kGold;
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    bar.raycastTarget = false;
    return bar;
}

WeaponDetail& BuildCard(World& world, Transform& viewport, const WeaponStoreCard& data, int item) {
    RectTransform& rt = AddElement(world, "StoreCard" + std::to_string(item), viewport, kCentre,
                                   kCardSize, {kCardTravel, 0.0f});
    GameObject& o = rt.GetObject();
    o.AddComponent<UiImage>().color = kPlateColor;
    o.GetComponent<UiImage>()->raycastTarget = false;
    Transform& card = o.transform;
    WeaponDetail& detail = o.AddComponent<WeaponDetail>();
    detail.name = data.name;
    detail.price = data.price;
    detail.goldPrice = data.goldPrice;
    detail.damage = data.damage;
    detail.fireRate = data.fireRate;
    detail.accuracy = data.accuracy;
    detail.ammo = data.ammo;
    detail.zoom = data.zoom;
    detail.range = data.range;
    detail.isDefault = data.ownedFromStart;
    const float top = kCardSize.y * 0.5f;
    detail.nameText = AddText(world, "CardName", card, {kCardSize.x - 40.0f, 100.0f},
                              {0.0f, top - 70.0f}, data.name, kTitleSize, kWhite);
    detail.priceText = AddText(world, "CardPrice", card, {kCardSize.x - 40.0f, 70.0f},
                               {0.0f, top - 150.0f}, "", kLabelSize, kGold);
    const float first = top - 250.0f;
    constexpr float kRow = 74.0f;
    detail.damageFiller = AddStatBar(world, card, "DAMAGE", first);
    detail.fireRateFiller = AddStatBar(world, card, "FIRE RATE", first - kRow);
    detail.accuracyFiller = AddStatBar(world, card, "ACCURACY", first - 2.0f * kRow);
    detail.ammoFiller = AddStatBar(world, card, "AMMO", first - 3.0f * kRow);
    detail.zoomFiller = AddStatBar(world, card, "ZOOM", first - 4.0f * kRow);
    detail.rangeFiller = AddStatBar(world, card, "RANGE", first - 5.0f * kRow);
    return detail;
}

// An invisible mark of one carousel position, a sibling of the cards.
Handle<RectTransform> Marker(World& world, Transform& viewport, const char* name, float x) {
    RectTransform& rt = AddElement(world, name, viewport, kCentre, {0.0f, 0.0f}, {x, 0.0f});
    return rt;
}

// The cards in a viewport that cuts them to its rect, so a turning card
// slides in and out of sight at the viewport's edges.
void BuildCarousel(World& world, Transform& root, WeaponsStore& store, const WeaponData& data) {
    RectTransform& viewport =
        AddElement(world, "StoreCardViewport", root, kRightEdge, kCardSize, kCardAt);
    ScrollView& clip = viewport.GetObject().AddComponent<ScrollView>();
    clip.horizontal = false;  // no content to move: it only cuts
    Transform& t = viewport.GetObject().transform;
    store.mainPos = Marker(world, t, "StoreMainPos", 0.0f);
    store.startPos = Marker(world, t, "StoreStartPos", kCardTravel);
    store.endPos = Marker(world, t, "StoreEndPos", -kCardTravel);
    for (size_t i = 0; i < data.store.size(); ++i) {
        store.weapons.emplace_back(BuildCard(world, t, data.store[i], static_cast<int>(i)));
    }
}

void BuildButtons(World& world, Transform& root, WeaponsStore& store) {
    WeaponsStore* s = &store;
    const ScreenIcons& icons = ScreenIconImages();
    // Under the cards: the arrows at their edges, buy or select between.
    const float right = kCardAt.x;
    const float left = kCardAt.x - kCardSize.x + kArrowSize.x;
    const float middle = kCardAt.x - (kCardSize.x - kWideButton.x) * 0.5f;
    AddButton(world, root, "StorePrevButton", kBottomRight, kArrowSize, {left, kButtonRowY},
              Chevrons()[0], "", kButtonColor, store, [s] { s->OnPrevButtonClick(); });
    AddButton(world, root, "StoreNextButton", kBottomRight, kArrowSize, {right, kButtonRowY},
              Chevrons()[1], "", kButtonColor, store, [s] { s->OnNextButtonClick(); });
    // Never both at once: a card is either for sale or bought.
    store.buyButton =
        AddButton(world, root, "StoreBuyButton", kBottomRight, kWideButton, {middle, kButtonRowY},
                  icons.cart, "BUY", kGoldButton, store, [s] { s->OnBuyButtonClick(); });
    store.selectButton = AddButton(world, root, "StoreSelectButton", kBottomRight, kWideButton,
                                   {middle, kButtonRowY}, icons.check, "SELECT", kButtonColor,
                                   store, [s] { s->OnSelectButtonClick(); });
    AddButton(world, root, "StorePlayButton", kBottomLeft, kPlayButton, {kMargin, kButtonRowY},
              icons.play, "PLAY", kGreenButton, store, [s] { s->PlayButton(); });
}

// Over everything, until its OK button closes it; the dim takes the presses
// off the store meanwhile.
void BuildNotEnoughPanel(World& world, Transform& root, WeaponsStore& store) {
    GameObject& panel = world.CreateObject("StoreNotEnoughPanel", &root);
    panel.SetActive(false);
    panel.AddComponent<RectTransform>().Stretch();
    panel.AddComponent<UiImage>().color = kDim;
    RectTransform& plate = AddElement(world, "Panel", panel.transform, kCentre, {960.0f, 480.0f});
    // Opaque: the card behind would read through the message.
    plate.GetObject().AddComponent<UiImage>().color = kPanelColor;
    Transform& t = plate.GetObject().transform;
    AddText(world, "Title", t, {900.0f, 110.0f}, {0.0f, 150.0f}, "NOT ENOUGH", kTitleSize, kGold);
    AddText(world, "Hint", t, {900.0f, 70.0f}, {0.0f, 40.0f},
            "Earn more cash or gold in the missions.", kLabelSize, kGrey);
    Handle<GameObject> shown(panel);
    AddButton(world, t, "StoreNotEnoughOkButton", kCentre, kWideButton, {0.0f, -130.0f},
              ScreenIconImages().check, "OK", kGreenButton, store, [shown] {
                  if (GameObject* p = shown.Get()) p->SetActive(false);
              });
    store.notEnoughPanel = panel;
}

// The drag area over the character: turns it about its vertical axis.
void BuildDragArea(World& world, Transform& root, GameObject& turntable) {
    RectTransform& area =
        AddElement(world, "StoreDragArea", root, kCentre, {440.0f, 860.0f}, {0.0f, -60.0f});
    DragHandler& drag = area.GetObject().AddComponent<DragHandler>();
    drag.rotateObject = turntable;
    drag.speed = kDragSpeed;
    AddText(world, "Hint", root, {440.0f, 50.0f}, {0.0f, -505.0f}, "DRAG TO TURN", kHintSize,
            kGrey);
}

// --- the menu character ------------------------------------------------

// The shape of one weapon model: a body of `length` metres along +Z with
// the grip at the model's origin, and what else it carries.
struct GunShape {
    WeaponType slot;
    float length;
    float thickness;
    bool magazine;
    bool stock;
    bool scope;
    bool tube;  // a launcher: one round tube over the shoulder
    Vec4 furniture;
};

constexpr Vec4 kMetal{0.12f, 0.12f, 0.13f, 1.0f};
constexpr Vec4 kWood{0.36f, 0.22f, 0.12f, 1.0f};
constexpr Vec4 kPolymer{0.16f, 0.16f, 0.15f, 1.0f};
constexpr Vec4 kOlive{0.28f, 0.32f, 0.18f, 1.0f};

constexpr GunShape kGunShapes[] = {
    {WeaponType::M1911, 0.2f, 0.04f, false, false, false, false, kMetal},
    {WeaponType::ShotGun, 0.75f, 0.05f, false, true, false, false, kWood},
    {WeaponType::MP5, 0.45f, 0.05f, true, true, false, false, kPolymer},
    {WeaponType::Ak47, 0.7f, 0.05f, true, true, false, false, kWood},
    {WeaponType::M4, 0.7f, 0.05f, true, true, true, false, kPolymer},
    {WeaponType::Sniper, 1.0f, 0.05f, true, true, true, false, kOlive},
    {WeaponType::RocketLauncher, 0.95f, 0.12f, false, false, true, true, kOlive},
};

void GunPart(GameObject& gun, PrimitiveShape shape, Vec3 at, Vec3 scale, Vec4 color,
             Vec3 euler = Vec3(0.0f)) {
    GameObject& part = AddRigPrimitive(gun, shape, at, scale, color);
    part.transform.SetLocalEulerAngles(euler);
}

// One weapon model, hidden: the character shows one at a time.
GameObject& BuildGun(World& world, GameObject& hand, const GunShape& g) {
    const std::string name(WeaponData::SlotName(g.slot));
    GameObject& gun = world.CreateObject("MenuGun" + name, &hand.transform);
    gun.SetActive(false);
    const float l = g.length;
    const float t = g.thickness;
    if (g.tube) {
        // Cylinders stand along y: laid along z, centred a little forward.
        GunPart(gun, PrimitiveShape::Cylinder, {0.0f, 0.08f, 0.1f * l}, {t, l * 0.5f, t},
                g.furniture, {90.0f, 0.0f, 0.0f});
        GunPart(gun, PrimitiveShape::Cylinder, {0.0f, 0.08f, 0.62f * l},
                {t * 1.4f, 0.06f, t * 1.4f}, kMetal, {90.0f, 0.0f, 0.0f});
    } else {
        GunPart(gun, PrimitiveShape::Cube, {0.0f, 0.04f, 0.15f * l}, {t, t * 1.4f, l}, kMetal);
    }
    GunPart(gun, PrimitiveShape::Cube, {0.0f, -0.04f, 0.0f}, {0.035f, 0.1f, 0.05f}, g.furniture);
    if (g.magazine) {
        GunPart(gun, PrimitiveShape::Cube, {0.0f, -0.06f, 0.2f * l}, {0.035f, 0.14f, 0.06f}, kMetal,
                {-12.0f, 0.0f, 0.0f});
    }
    if (g.stock) {
        GunPart(gun, PrimitiveShape::Cube, {0.0f, 0.0f, -0.35f * l - 0.08f}, {0.045f, 0.1f, 0.22f},
                g.furniture);
    }
    if (g.scope) {
        GunPart(gun, PrimitiveShape::Cube, {g.tube ? 0.08f : 0.0f, t + 0.06f, 0.1f * l},
                {0.045f, 0.05f, 0.22f}, kPolymer);
    }
    return gun;
}

// The rig of the kit's player in its own colours, with the weapon models in
// its hands; it stands at ease holding the weapon out, and goes through a
// reload-like movement while it equips one.
MenuPlayer& BuildCharacterBody(World& world, GameObject& parent) {
    GameObject& body = world.CreateObject("MenuCharacterBody", &parent.transform);
    HumanRig rig;
    rig.CreateBones(world, body);
    AddRigMeshes(body, rig, RigColors{});
    MenuPlayer& player = body.AddComponent<MenuPlayer>();
    player.playerGuns.resize(static_cast<size_t>(WeaponType::RocketLauncher) + 1);
    // The models hang from the chest, where the held-out hands meet.
    if (GameObject* chest = FindRigBone(body, rig, HumanBone::Chest)) {
        GameObject& hand = world.CreateObject("MenuGunHand", &chest->transform);
        hand.transform.SetLocalPosition({0.2f, 0.16f, 0.5f});
        for (const GunShape& g : kGunShapes) {
            player.playerGuns[static_cast<size_t>(g.slot)] = BuildGun(world, hand, g);
        }
    }
    // The animator after the bones, so its creation step finds them.
    Animator& animator = body.AddComponent<Animator>();
    animator.rig = rig;
    animator.AddFloat("Blend");
    animator.AddTrigger("Equip");
    PoseDriver& pose = body.AddComponent<PoseDriver>();
    PoseBinding hold;
    hold.pose = Pose::Shoot;
    hold.input = PoseInput::FloatAbove;
    hold.parameter = "Blend";
    hold.value = 0.5f;  // any weapon slot from 1 on
    PoseBinding equip;
    equip.pose = Pose::Reload;
    equip.input = PoseInput::Trigger;
    equip.parameter = "Equip";
    equip.seconds = player.equipTime;
    pose.bindings = {hold, equip};
    pose.overrides.clear();
    return player;
}

// A ring of lights round the character's feet that turns slowly.
void BuildHalo(World& world, GameObject& character) {
    GameObject& halo = world.CreateObject("MenuCharacterHalo", &character.transform);
    halo.transform.SetLocalPosition({0.0f, 0.01f, 0.0f});
    constexpr int kLights = 16;
    for (int i = 0; i < kLights; ++i) {
        GameObject& light = world.CreateObject("Light", &halo.transform);
        light.transform.SetLocalEulerAngles({0.0f, 360.0f * static_cast<float>(i) / kLights, 0.0f});
        AddRigPrimitive(light, PrimitiveShape::Cube, {0.0f, 0.0f, 0.5f}, {0.1f, 0.015f, 0.03f},
                        kGold);
    }
    halo.AddComponent<Rotator>().rotate = {0.0f, 20.0f, 0.0f};
}

struct MenuCharacter {
    GameObject* root = nullptr;
    GameObject* turntable = nullptr;  // what a drag turns; at rest without a turn of its own
    MenuPlayer* player = nullptr;
};

// A root of the scene, built switched off: the store screen shows it.
MenuCharacter BuildCharacter(World& world) {
    MenuCharacter c;
    c.root = &world.CreateObject("MenuCharacter");
    c.root->SetActive(false);
    c.root->transform.SetPosition(kCharacterAt);
    c.root->transform.SetLocalEulerAngles({0.0f, kCharacterYaw, 0.0f});
    c.turntable = &world.CreateObject("MenuCharacterTurntable", &c.root->transform);
    c.player = &BuildCharacterBody(world, *c.turntable);
    BuildHalo(world, *c.root);
    return c;
}

}  // namespace

GameObject& BuildWeaponsStoreScreen(World& world, Transform& parent) {
    GameObject& root = world.CreateObject("WeaponsStoreScreen", &parent);
    root.AddComponent<RectTransform>().Stretch();
    const WeaponData data =
        WeaponData::LoadOrDefaults(std::string(FC_CONTENT_DIR) + "/data/weapons.json");
    const MenuCharacter character = BuildCharacter(world);
    root.AddComponent<StoreCharacterSwitch>().character = *character.root;
    Transform& t = root.transform;
    BuildDragArea(world, t, *character.turntable);
    WeaponsStore& store = root.AddComponent<WeaponsStore>();
    store.menuPlayer = character.player;
    BuildCarousel(world, t, store, data);
    BuildButtons(world, t, store);
    BuildNotEnoughPanel(world, t, store);  // last: over the rest of the store
    return root;
}

}  // namespace fc
