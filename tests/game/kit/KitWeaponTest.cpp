// Weapons: fire rate and trigger modes, ammunition and reload timing, the
// hit push, sights, the selection order and the HUD icon, grenades.
#include "KitFixture.h"
#include "engine/ui/UiImage.h"

namespace fc::test {
namespace {

// Drives the weapons of a built player kit through simulated input and checks the results: rounds
// used, reload timing, pushes on a rigid body, sights, slot changes and the HUD icon. Each test
// calls Build before it uses a helper, because the helpers reach into the inventory, the held
// weapon and the HUD. Own and GiveHudIcons write the starting state directly, while Select goes
// through the inventory's own switch and steps one frame before it returns the held weapon. Time
// passes only through Step, Run and Tap.
class KitWeaponTest : public KitFixture {
protected:
    // Owns exactly the slots in `owned` (counted) plus `uncounted` (owned, not counted).
    void Own(std::initializer_list<int> owned, std::initializer_list<int> uncounted = {}) {
        // Every slot is cleared first, so a weapon owned from the setup cannot join the cycle;
        // slots without a weapon give null and are passed over. The two loops below do not check
        // for null, so callers must name slots that hold a weapon.
        for (int s = 0; s < kWeaponSlotCount; ++s) {
            if (KitWeapon* w = inventory->WeaponAt(s)) w->haveWeapon = w->addsToTotalWeaps = false;
        }
        for (int s : owned) inventory->WeaponAt(s)->haveWeapon = inventory->WeaponAt(s)->addsToTotalWeaps = true;
        for (int s : uncounted) inventory->WeaponAt(s)->haveWeapon = true;
    }
    KitWeapon& Select(int slot) {
        inventory->ChangeWeapon(slot);
        Step(1);
        return *Held();
    }
    // Gives the HUD an icon and a picture for every slot but `without`.
    UIController& GiveHudIcons(int without) {
        UIController& hud = *gc->uiController;
        hud.iconImage = world.CreateObject("WeaponIcon").AddComponent<UiImage>();
        hud.weaponIcons.clear();
        for (int s = 0; s < kWeaponSlotCount; ++s) {
            // Each slot gets an Image object of its own, because ShownSlot tells the slots apart
            // by pointer and not by content.
            hud.weaponIcons.push_back(s == without ? nullptr : std::make_shared<Image>());
        }
        return hud;
    }
    // The slot whose picture the HUD's icon shows; -1 for none.
    int ShownSlot() const {
        const UIController& hud = *gc->uiController;
        for (size_t s = 0; s < hud.weaponIcons.size(); ++s) {
            // The null check comes first because an icon without a sprite would otherwise match
            // the first slot without a picture.
            if (hud.weaponIcons[s] && hud.weaponIcons[s] == hud.iconImage->sprite) {
                return static_cast<int>(s);
            }
        }
        return -1;
    }
};

TEST_F(KitWeaponTest, AutomaticFiresAtItsRateSemiAutomaticOncePerPress) {
    Build();
    struct Case {
        int slot;
        int expectLow, expectHigh;
    };
    for (const Case& c : {Case{4, 12, 13}, Case{6, 11, 12}, Case{2, 1, 1}}) {
        KitWeapon& w = Select(c.slot);
        // A clip of 100 outlasts the second of fire, so no reload interferes and the shots are
        // simply 100 minus what is left.
        w.bulletsLeft = w.clipSize = 100;
        input->fireHold = true;
        Run(1.0);
        input->fireHold = false;
        Step(2);
        int shots = 100 - w.bulletsLeft;
        EXPECT_GE(shots, c.expectLow) << c.slot;
        EXPECT_LE(shots, c.expectHigh) << c.slot;
    }
    KitWeapon& pistol = *Held();
    pistol.bulletsLeft = 8;
    // At 4 shots/s two shots are at least 0.25 s apart, so 0.4 s has room for one at the start and
    // one from 0.25 s on; the next would be due at 0.5 s.
    for (int i = 0; i < 10; ++i) Tap(input->fireHold);  // 10 presses in 0.4 s at 4 shots/s
    EXPECT_EQ(8 - pistol.bulletsLeft, 2) << "presses faster than the fire rate are dropped";
}

TEST_F(KitWeaponTest, ReloadTakesItsTimeAndMovesRoundsFromTheReserve) {
    Build();
    KitWeapon& w = Select(4);  // MP5: clip 30, reload 1.8 s
    struct Case {
        int left, reserve, expectLeft, expectReserve;
    };
    // The reload moves the smaller of the free space and the reserve: 10 of 30 leaves room for 20,
    // so 100 drops to 80; an empty clip with 5 in reserve gets just those 5; a full clip takes
    // nothing.
    for (const Case& c : {Case{10, 100, 30, 80}, Case{0, 5, 5, 0}, Case{30, 50, 30, 50}}) {
        w.bulletsLeft = c.left;
        w.ammo = c.reserve;
        input->RelodWeapon();  // reloadPress held for 1 s
        // Stops 0.05 s short of the reload time; the later run of 0.1 s ends 0.05 s past it, so
        // the two checks bracket the moment the rounds arrive.
        Run(w.reloadTime - 0.05);
        if (c.left < 30) {
            EXPECT_TRUE(w.IsReloading());
            EXPECT_EQ(w.bulletsLeft, c.left) << "nothing arrives before the reload time";
        }
        Run(0.1);
        EXPECT_FALSE(w.IsReloading());
        EXPECT_EQ(w.bulletsLeft, c.expectLeft);
        EXPECT_EQ(w.ammo, c.expectReserve);
        Run(1.0);
    }
}

TEST_F(KitWeaponTest, EmptyClipReloadsOnFireAndAnEmptyReserveClicks) {
    PlayerKitOptions o;
    o.emptySound = ToneClip("empty");
    Build(o);
    KitWeapon& w = Select(2);
    w.bulletsLeft = 0;
    w.ammo = 3;
    Tap(input->fireHold);
    EXPECT_TRUE(w.IsReloading()) << "a shot on an empty clip starts the reload";
    Run(w.reloadTime + 0.05);
    EXPECT_EQ(w.bulletsLeft, 3);
    w.bulletsLeft = 0;
    w.ammo = 0;
    input->fireHold = true;
    Run(1.0);
    input->fireHold = false;
    Step(1);
    EXPECT_EQ(CountPlayed("empty"), 1u) << "one click per press";
    EXPECT_FALSE(w.IsReloading());
}

TEST_F(KitWeaponTest, HitPushesARigidBodyPastThePlayersOwnCapsule) {
    for (bool thirdPerson : {false, true}) {
        Build();
        camera->thirdPersonActive = thirdPerson;
        camera->offset = Vec2(0.0f);  // straight behind: the ray crosses the player's capsule
        Step(1);
        Vec3 eye = camera->GetTransform().Position();
        RigidBody& box = AddBox(eye + camera->GetTransform().Forward() * 8.0f);
        Step(2);
        KitWeapon& w = Select(7);  // the sniper: almost no spread
        w.spread = 0.0f;
        Tap(input->fireHold);
        Step(1);
        Vec3 v = box.Velocity();
        Vec3 along = camera->GetTransform().Forward();
        // The hit acts as a single impulse, so the speed gained along the view is force divided by
        // mass: a force of 10 on a mass of 2 would give 5. A ray stopped by the player's own
        // capsule would leave the box at rest.
        EXPECT_NEAR(glm::dot(v, along), w.force / box.mass, 0.05f) << "third person " << thirdPerson;
        // The loop builds a whole new kit for the second view, so the player, the box and the game
        // controller of the first must be gone by then.
        world.Destroy(*root);
        world.Destroy(box.GetObject());
        world.Destroy(gc->GetObject());
        Step(1);
    }
}

TEST_F(KitWeaponTest, SightsNarrowTheViewAndLowerTheSensitivityFactor) {
    Build();
    KitWeapon& w = Select(7);
    Camera* cam = camera->GetObject().GetComponent<Camera>();
    float base = cam->fieldOfView;
    input->zoomHold = true;
    Run(1.0);
    EXPECT_TRUE(sights->IsAiming());
    // The zoom divides both values: with a zoom of 4, a view of 60 degrees would narrow to 15 and
    // the sensitivity factor would be 0.25.
    EXPECT_NEAR(cam->fieldOfView, base / w.sightsZoom, 0.05f);
    EXPECT_FLOAT_EQ(sights->SensitivityFactor(), 1.0f / w.sightsZoom);
    w.bulletsLeft = 0;
    input->RelodWeapon();
    Step(2);
    EXPECT_FALSE(sights->IsAiming()) << "reloading lowers the sights";
    Run(3.0);
    input->zoomHold = false;
    Run(1.0);
    EXPECT_NEAR(cam->fieldOfView, base, 0.05f);
    EXPECT_FLOAT_EQ(sights->SensitivityFactor(), 1.0f);
}

TEST_F(KitWeaponTest, NextAndPreviousCycleOnlyOverOwnedWeaponsThatCount) {
    Build();
    Own({2, 4, 7}, {5});  // 3, 6 and 8 not owned; 5 owned but not counted
    Select(2);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        Tap(input->selectNextPress);
        seen.push_back(inventory->currentSlot);
    }
    // From 2 the cycle skips 3 (not owned) to reach 4, skips 5 (not counted) and 6 to reach 7,
    // then passes 8 and wraps to 2. Going back from 4 gives 2, wraps to 7 and returns to 4.
    EXPECT_EQ(seen, (std::vector<int>{4, 7, 2, 4}));
    seen.clear();
    for (int i = 0; i < 3; ++i) {
        Tap(input->selectPrevPress);
        seen.push_back(inventory->currentSlot);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 7, 4}));
    for (int s = 0; s < kWeaponSlotCount; ++s) {
        if (KitWeapon* w = inventory->WeaponAt(s)) {
            EXPECT_EQ(w->GetObject().ActiveSelf(), s == 4) << "only the held weapon is out: " << s;
        }
    }
    input->selectNextPress = true;
    Step(5);  // held: one step only
    EXPECT_EQ(inventory->currentSlot, 7);
}

TEST_F(KitWeaponTest, EverySelectionRequestShowsItsIconEvenWhenRefused) {
    Build();
    Own({2});
    UIController& hud = GiveHudIcons(0);
    LogCapture log;
    inventory->ChangeWeapon(6);  // granted and selected
    EXPECT_EQ(hud.weaponIndex, 6);
    EXPECT_EQ(ShownSlot(), 6);
    inventory->ChangeWeapon(0);  // no weapon in slot 0: refused
    EXPECT_EQ(hud.weaponIndex, 0);
    EXPECT_EQ(ShownSlot(), 6) << "slot 0 has no picture: the icon stays";
    EXPECT_FALSE(inventory->SelectWeapon(8));  // not owned: refused
    EXPECT_EQ(hud.weaponIndex, 8);
    EXPECT_EQ(ShownSlot(), 8) << "the icon follows a refused request too";
    Step(1);
    // The two refused requests moved the HUD's index and icon but left the selection on slot 6.
    EXPECT_EQ(inventory->currentSlot, 6);
    EXPECT_TRUE(log.HasError("No weapon in slot 0 of the weapon order"));
}

TEST_F(KitWeaponTest, GrenadeIsThrownAlongTheViewAndTheWeaponReturns) {
    Build();
    Select(2);
    // No picture for slot 2: the icon keeps the last slot that had one.
    UIController& hud = GiveHudIcons(2);
    int before = inventory->grenades;
    input->grenadeHold = true;
    Step(1);
    input->grenadeHold = false;
    GameObject* g = world.FindObject("Grenade");
    ASSERT_NE(g, nullptr);
    Vec3 start = g->transform.Position();
    Step(10);
    EXPECT_GT(glm::dot(g->transform.Position() - start, camera->GetTransform().Forward()), 0.5f);
    EXPECT_EQ(inventory->grenades, before - 1);
    // The throw asks the HUD for slot 9 and then for slot 2. Slot 2 was given no picture, so the
    // icon still shows 9 while weaponIndex has already moved on to 2.
    EXPECT_EQ(ShownSlot(), 9) << "the grenade slot was asked for";
    EXPECT_EQ(hud.weaponIndex, 2) << "then the held weapon again";
    EXPECT_EQ(inventory->currentSlot, 2);
    inventory->grenades = 0;
    Tap(input->grenadeHold);
    EXPECT_EQ(inventory->ThrowGrenade(), nullptr);
}

}  // namespace
}  // namespace fc::test
