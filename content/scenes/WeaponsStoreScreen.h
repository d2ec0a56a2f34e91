#pragma once
// The weapons store screen (menu screen 3): the card carousel from the
// weapons data file, buy, select and play buttons, the not-enough panel, and
// the menu character (a root object on the menu's stage in front of the
// menu camera, shown while the store is and only then).
// Built active under `parent` (an element of the menu canvas) and
// stretched over it; the caller hides it as needed. Returns its root.
//
// Named objects, for tests and tools: "WeaponsStoreScreen" (the root, with
// the WeaponsStore), "StoreCardViewport" holding "StoreCard0".. (one per
// store item, with "CardName", "CardPrice" and the six bars), the markers
// "StoreMainPos", "StoreStartPos", "StoreEndPos"; the buttons
// "StorePrevButton", "StoreNextButton", "StoreBuyButton", "StoreSelectButton",
// "StorePlayButton"; "StoreNotEnoughPanel" with "StoreNotEnoughOkButton";
// "StoreDragArea" (turns the character); the character "MenuCharacter" ->
// "MenuCharacterTurntable" -> "MenuCharacterBody" (MenuPlayer, Animator),
// its weapon models "MenuGunM1911" .. "MenuGunRocketLauncher".
// The top 140 canvas units and the top-left corner are left to the menu's
// back and home buttons and its balance bar.

namespace fc {

class GameObject;
class Transform;
class World;

GameObject& BuildWeaponsStoreScreen(World& world, Transform& parent);

}  // namespace fc
