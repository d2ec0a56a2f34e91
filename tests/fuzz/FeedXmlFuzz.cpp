// Fuzz target: the more-games feed as the menu reads it: the XML reader on
// the downloaded bytes, then the walk to every game entry and its three
// fields, each picture address read against the feed's, and each store link
// through the panel's check before it could be opened.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/NetAddress.h"
#include "engine/net/XmlElement.h"
#include "engine/net/XmlReader.h"
#include "game/menu/GetData.h"
#include "game/menu/ReadData.h"

namespace {

// Where a feed from outside lives; its pictures are read relative to it.
constexpr const char* kFeedAddress = "https://games.example.com/feeds/more_games.xml";

std::string FieldText(const fc::XmlElement& game, const char* name) {
    const fc::XmlElement* e = game.Child(name);
    return e != nullptr ? e->text : std::string();
}

void ReadGame(const fc::XmlElement& game) {
    std::string address;
    std::string error;
    if (fc::ResolveAddress(kFeedAddress, FieldText(game, "GameScreenshot"), address, error)) {
        (void)fc::AddressSchemeIn(address, "http,https");
        (void)fc::AddressForLog(address);
    }
    (void)fc::AddressForLog(FieldText(game, "GameIcon"));
    (void)fc::GetData::IsStoreLink(FieldText(game, "PlayStoreLink"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fc::XmlElement root;
    std::string error;
    if (!fc::XmlReader::Parse(text, "More games feed", root, error)) return 0;
    std::vector<const fc::XmlElement*> games;
    root.Select(fc::ReadData::kGamePath, games);
    for (const fc::XmlElement* game : games) ReadGame(*game);
    return 0;
}
