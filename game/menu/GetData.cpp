/*
 * Copies pictures and store links out of the feed reader once, on start, and answers taps from its
 * own copies afterwards. One feed index ties together a game's picture, its link and its thumbnail
 * button. OnStart must size the link list before ShowGame fills it; a tap goes through OnBtnClick
 * to OpenLink, which checks the scheme just before the address is handed to the application.
 */
#include "game/menu/GetData.h"

#include <memory>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetAddress.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/menu/ReadData.h"

namespace fc {

bool GetData::IsStoreLink(const std::string& link) {
    return AddressSchemeIn(link, "https,market");
}

void GetData::OnStart() {
    ReadData* reader = GetWorld().FindFirst<ReadData>();
    readData = reader;
    if (reader == nullptr) return;
    // One empty entry per feed link keeps the links at their feed index; an entry that stays empty
    // opens nothing.
    playStoreLinks.assign(reader->PlayStoreLink.size(), std::string());
    const int games = static_cast<int>(reader->GameScreenshot.size());
    for (int i = 0; i < games; ++i) ShowGame(*reader, i);
}

void GetData::ShowGame(ReadData& reader, int index) {
    std::shared_ptr<const Image> picture = reader.Getdata(index);
    if (!picture) return;
    const auto i = static_cast<size_t>(index);
    Button* button = i < LevelThumbnails.size() ? LevelThumbnails[i].Get() : nullptr;
    UiImage* image = button != nullptr ? button->GetObject().GetComponent<UiImage>() : nullptr;
    if (image == nullptr) {
        Log::Error("More games panel: no thumbnail button for game " + std::to_string(index));
        return;
    }
    Log::Line("get image data");
    // The whole picture is the thumbnail's override: the element's rect is
    // the picture's, so no sprite rectangle or pivot is kept apart from it.
    image->sprite = std::move(picture);
    // Reached only after the picture is on the button, so a link is never kept for a game that is
    // not shown. The pictures and the links are separate lists and may differ in length.
    if (i < reader.PlayStoreLink.size() && i < playStoreLinks.size() &&
        !reader.PlayStoreLink[i].empty()) {
        playStoreLinks[i] = reader.PlayStoreLink[i];
    }
}

void GetData::OnBtnClick(int index) {
    if (index < 0 || static_cast<size_t>(index) >= LevelThumbnails.size()) return;
    Button* tapped = LevelThumbnails[static_cast<size_t>(index)].Get();
    // An empty slot must stop here, since other empty slots would compare equal to it in the loop
    // below.
    if (tapped == nullptr) return;
    for (size_t i = 0; i < playStoreLinks.size() && i < LevelThumbnails.size(); ++i) {
        if (LevelThumbnails[i].Get() == tapped && !playStoreLinks[i].empty())
            OpenLink(playStoreLinks[i]);
    }
}

void GetData::OpenLink(const std::string& link) {
    if (!IsStoreLink(link)) {
        Log::Error("More games panel: store link refused (only https and market): " +
                   AddressForLog(link));
        return;
    }
    Application* app = GetWorld().GetSystem<Application>();
    if (app == nullptr) {
        Log::Error("More games panel: no application service to open " + AddressForLog(link));
        return;
    }
    app->OpenAddress(link);
}

}  // namespace fc
