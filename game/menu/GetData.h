#pragma once
// The more-games panel: when the panel first becomes active it takes the
// pictures that have arrived at the feed reader (ReadData) and shows each on
// its game's thumbnail button, keeping that game's store link; a tap on a
// thumbnail opens the kept link in the store application or browser.
//
// A game whose picture has not arrived by then keeps the scene's thumbnail
// and opens nothing; so does every game when there is no reader. A game
// without a thumbnail button (more games than buttons) is skipped with an
// error line. Only https and market store links are opened: others (http,
// javascript:, file:, ...) are refused with an error line.
//
// Fields set in the scene: LevelThumbnails (one button per game, in feed
// order; each button's object carries the UiImage that shows the picture).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace fc {

class Button;
class ReadData;

class GetData : public Component {
  public:
    Handle<ReadData> readData;  // found when the panel starts
    std::vector<Handle<Button>> LevelThumbnails;
    std::vector<std::string> playStoreLinks;  // feed order; empty where nothing was shown

    // The tap handler of thumbnail `index` (its place in LevelThumbnails):
    // opens the kept link of every game shown on that same button.
    void OnBtnClick(int index);

    // https and market links only (scheme in any case).
    static bool IsStoreLink(const std::string& link);

  protected:
    void OnStart() override;

  private:
    void ShowGame(ReadData& reader, int index);
    void OpenLink(const std::string& link);
};

}  // namespace fc
