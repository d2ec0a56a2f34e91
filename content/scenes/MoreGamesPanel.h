#pragma once
// The more-games panel of the home screen: thumbnails of other games from
// the more-games feed, each opening its store link, under the caption
// "MORE GAMES". Built active under `parent` (an element of the menu canvas)
// and stretched over it; the caller hides it as needed. Returns its root.
// Four thumbnails, in one row or two rows of two, whichever fits the
// parent's size better (a stretched parent is laid out as 900 x 260).
//
// The panel finds the feed reader (ReadData) of the loaded scenes when it
// first shows; BuildMoreGamesPanel makes one with StartMoreGamesFeed when
// there is none. The reader is kept across loads and fetches once per run,
// so a start-up scene that calls StartMoreGamesFeed gives it the splash's
// time to fetch before the menu first shows.

#include <string>

namespace fc {

class GameObject;
class ReadData;
class Transform;
class World;

GameObject& BuildMoreGamesPanel(World& world, Transform& parent);

// The world's feed reader; made (a root object "MoreGamesFeed") with the
// settings of content/data/more_games.json when there is none. Settings:
//   feedAddress            http, https or file address; empty: ShippedMoreGamesFeed()
//   requestTimeoutSeconds  per request, above 0 and at most 600 (10)
// A bad field keeps its default with one error line naming file and field.
// `settingsFile` empty: the shipped settings file.
ReadData& StartMoreGamesFeed(World& world, const std::string& settingsFile = "");

// The file address of the feed shipped in content/feed/, with its pictures beside it.
std::string ShippedMoreGamesFeed();

}  // namespace fc
