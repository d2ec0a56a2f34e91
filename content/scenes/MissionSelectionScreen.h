#pragma once
// The mission selection screen (menu screen 2): one tile per mission of the
// content, in pages of ten (five by two) with arrows and a page bar when
// there is more than one page, and the pop-up with its play button.
// Built active under `parent` (an element of the menu canvas, 1920 x 1080
// reference) and stretched over it; the caller hides it as needed. The top
// 140 units are left to the menu's own bar and back button. Returns its root.
//
// Objects the menu walk finds by name: "MissionSelectionScreen" (the root,
// with MissionSelection), "MissionPage<p>" (p from 0, with the pager on
// "MissionPages"), "MissionTile<n>" (n from 1, with MissionDetail; children
// "Icon", "Caption", "Number"), "PageLeftButton", "PageRightButton", "PageScrollBar"
// (with AutoScrolling), "PopUp", "PopUpTitle", "PopUpBackground",
// "PopUpPlayButton", "PopUpCloseButton".

namespace fc {

class GameObject;
class Transform;
class World;

inline constexpr int kMissionTilesPerPage = 10;

// With one tile per level file of the content.
GameObject& BuildMissionSelectionScreen(World& world, Transform& parent);
// With `missionCount` tiles (missions 1 to missionCount; below 1 counts as 1,
// above 1000 as 1000 with an error line).
GameObject& BuildMissionSelectionScreen(World& world, Transform& parent, int missionCount);

}  // namespace fc
