/*
 * Builds a store scene in code, so that a test can set stored values, open the store, press its
 * buttons by direct calls and step the frames by hand. The constructor makes the objects and links
 * them by handles but runs no frame. Store and character stay inactive until Open, so stored
 * preferences and changes to the card list belong before that call. Item i stands for slot i + 2,
 * which ties the card table, the carousel's list and the character's gun list together. The store
 * object is not among the menu's screens, so Open activates it directly.
 */
#pragma once
// A weapons store built by hand in a world of its own: four cards (a
// default pistol, then weapons for sale), the carousel's three markers, the
// buy and select buttons, the not-enough panel, a menu character with one
// model per slot from 2 to 8, and a real MainMenuController with five plain
// screens (the store is screen 3). The store opens with Open().

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/MenuPlayer.h"
#include "game/menu/WeaponDetail.h"
#include "game/menu/WeaponsStore.h"

namespace fc::test {

// One row of the card table. The six stats are on a scale of 100: a damage of 30 is expected as a
// bar filled to 0.3.
struct CardData {
    const char* name;
    int price, goldPrice;
    int damage, fireRate, accuracy, ammo, zoom, range;
    bool isDefault;
};

// A row's place is its item number, and the tests write out names, prices and item numbers of
// their own, so a reordered or repriced row breaks them. The list is built on the first call and
// shared by the scenes.
inline const std::vector<CardData>& StoreCards() {
    static const std::vector<CardData> cards = {
        {"M1911", 0, 0, 30, 45, 55, 25, 10, 20, true},
        {"ShotGun", 1500, 25, 70, 25, 30, 20, 10, 15, false},
        {"MP5", 1200, 40, 40, 85, 50, 70, 20, 35, false},
        {"Ak47", 5000, 60, 60, 70, 45, 70, 25, 100, false},
    };
    return cards;
}

// Start lies to the right and end to the left, 700 units each way. The sides differ so that a test
// can tell a next turn from a previous one.
inline constexpr Vec2 kMainAt{0.0f, 0.0f};
inline constexpr Vec2 kStartAt{700.0f, 0.0f};
inline constexpr Vec2 kEndAt{-700.0f, 0.0f};

class StoreScene {
  public:
    // `withMenu` false: no MainMenuController in the world at all.
    explicit StoreScene(bool withMenu = true) {
        Log::SetEcho(false);
        if (withMenu) BuildMenu();
        // The store comes before the character, because BuildCharacter writes its player into
        // store->menuPlayer.
        BuildStore();
        BuildCharacter();
    }

    // Shows the character and the store screen, as the store screen's switch
    // does, and runs their first frame (card and store start).
    void Open() {
        player->GetObject().SetActive(true);
        store->GetObject().SetActive(true);
        driver.StepFrames(1);
    }

    PreferencesStore& Prefs() { return world.Prefs(); }
    // No range check here: the index must lie within the store's current list.
    WeaponDetail& Card(int i) { return *store->weapons[static_cast<size_t>(i)].Get(); }
    RectTransform& CardRect(int i) { return *Card(i).GetObject().GetComponent<RectTransform>(); }
    std::string PriceText(int i) { return Card(i).priceText->text; }
    bool BuyShown() { return store->buyButton->ActiveSelf(); }
    bool SelectShown() { return store->selectButton->ActiveSelf(); }
    bool PanelShown() { return store->notEnoughPanel->ActiveSelf(); }
    // The slots whose weapon model the character shows now.
    std::vector<int> GunsShown() {
        // Slots 0 and 1 have no model and give a null here, so they are skipped. With just the
        // pistol shown the result is {2}.
        std::vector<int> shown;
        for (size_t s = 0; s < player->playerGuns.size(); ++s) {
            GameObject* g = player->playerGuns[s].Get();
            if (g != nullptr && g->ActiveSelf()) shown.push_back(static_cast<int>(s));
        }
        return shown;
    }
    void RunSeconds(double seconds) { driver.RunSeconds(seconds, kFrame); }

    static constexpr float kFrame = 1.0f / 60.0f;

    World world;
    // Built from the world, so it has to be declared after it: members are initialised in order of
    // declaration.
    HeadlessDriver driver{world};
    // These point into objects of the world and must not outlive the scene. The first three stay
    // null when it is built without a menu.
    MainMenuController* menu = nullptr;
    Text* cashText = nullptr;
    Text* goldText = nullptr;
    WeaponsStore* store = nullptr;
    MenuPlayer* player = nullptr;
    Animator* animator = nullptr;

  private:
    void BuildMenu() {
        GameObject& o = world.CreateObject("Menu");
        menu = &o.AddComponent<MainMenuController>();
        for (int i = 0; i < 5; ++i) {
            GameObject& screen = world.CreateObject("Screen" + std::to_string(i), &o.transform);
            // A screen's place in the list is its number, so the loop index can be compared with
            // the controller's constant.
            screen.SetActive(i == MainMenuController::kHomeScreen);
            menu->screens.emplace_back(screen);
        }
        cashText = &world.CreateObject("Cash", &o.transform).AddComponent<Text>();
        goldText = &world.CreateObject("Gold", &o.transform).AddComponent<Text>();
        menu->cashText = *cashText;
        menu->goldText = *goldText;
    }

    Handle<RectTransform> Marker(GameObject& parent, const char* name, Vec2 at) {
        RectTransform& rt =
            world.CreateObject(name, &parent.transform).AddComponent<RectTransform>();
        rt.anchoredPosition = at;
        return rt;
    }

    Handle<UiImage> Bar(GameObject& card, const char* name) {
        UiImage& image = world.CreateObject(name, &card.transform).AddComponent<UiImage>();
        image.type = ImageType::Filled;
        image.fillAmount = -1.0f;  // so a bar never drawn shows
        return image;
    }

    void AddCard(GameObject& parent, const CardData& c) {
        GameObject& o = world.CreateObject(std::string("Card") + c.name, &parent.transform);
        // Cards begin at the start marker's place, so one found elsewhere has been moved since.
        o.AddComponent<RectTransform>().anchoredPosition = kStartAt;
        WeaponDetail& d = o.AddComponent<WeaponDetail>();
        d.name = c.name;
        d.price = c.price;
        d.goldPrice = c.goldPrice;
        d.damage = c.damage;
        d.fireRate = c.fireRate;
        d.accuracy = c.accuracy;
        d.ammo = c.ammo;
        d.zoom = c.zoom;
        d.range = c.range;
        d.isDefault = c.isDefault;
        d.nameText = world.CreateObject("Name", &o.transform).AddComponent<Text>();
        d.priceText = world.CreateObject("Price", &o.transform).AddComponent<Text>();
        d.damageFiller = Bar(o, "Damage");
        d.fireRateFiller = Bar(o, "FireRate");
        d.accuracyFiller = Bar(o, "Accuracy");
        d.ammoFiller = Bar(o, "Ammo");
        d.zoomFiller = Bar(o, "Zoom");
        d.rangeFiller = Bar(o, "Range");
        // Appended in the order of StoreCards(), which makes the list index the item number.
        store->weapons.emplace_back(d);
    }

    void BuildStore() {
        GameObject& o = world.CreateObject("Store");
        // Made inactive before the store component and the cards are added, and left so for Open.
        o.SetActive(false);
        store = &o.AddComponent<WeaponsStore>();
        store->mainPos = Marker(o, "Main", kMainAt);
        store->startPos = Marker(o, "Start", kStartAt);
        store->endPos = Marker(o, "End", kEndAt);
        for (const CardData& c : StoreCards()) AddCard(o, c);
        store->buyButton = world.CreateObject("Buy", &o.transform);
        store->selectButton = world.CreateObject("Select", &o.transform);
        GameObject& panel = world.CreateObject("NotEnough", &o.transform);
        panel.SetActive(false);
        store->notEnoughPanel = panel;
    }

    void BuildCharacter() {
        GameObject& o = world.CreateObject("Character");
        o.SetActive(false);
        animator = &o.AddComponent<Animator>();
        animator->AddFloat("Blend");
        animator->AddTrigger("Equip");
        player = &o.AddComponent<MenuPlayer>();
        // Indexed by slot, so nine entries are needed to reach slot 8. The four cards take slots 2
        // to 5; the models in 6 to 8 let GunsShown reveal a slot that belongs to no card.
        player->playerGuns.resize(9);
        for (int slot = 2; slot <= 8; ++slot) {
            GameObject& gun = world.CreateObject("Gun" + std::to_string(slot), &o.transform);
            gun.SetActive(false);
            player->playerGuns[static_cast<size_t>(slot)] = gun;
        }
        store->menuPlayer = *player;
    }
};

}  // namespace fc::test
