/*
 * Turns a feed into pictures in two rounds of downloads. OnStart queues the feed; its parse step
 * runs on the worker, and its done step, run from OnUpdate through Deliver, reaches OnFeed and
 * ReadGames, which queue one fetch per named screenshot. A picture is likewise decoded on the
 * worker and then stored in pictures_, where Getdata finds it. Worker steps touch only records
 * shared with their done step, while pending_, the text arrays and pictures_ change on the
 * game-loop thread.
 */
#include "game/menu/ReadData.h"

#include <cmath>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/HttpFetcher.h"
#include "engine/net/NetAddress.h"
#include "engine/net/XmlReader.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/ImageDecoder.h"

namespace fc {

namespace {

constexpr float kMaxTimeoutSeconds = 600.0f;
constexpr const char* kFeedSchemes = "http,https,file";
constexpr const char* kRemoteSchemes = "http,https";

// What the worker makes of the feed's bytes before the game thread sees them.
struct ParsedFeed {
    XmlElement root;
    std::string error;
    bool ok = false;
};

// Blank-only text comes back empty, so a field holding just spaces counts as missing.
std::string Trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(kSpace);
    return std::string(text.substr(first, last - first + 1));
}

FetchLimits Limits(float timeoutSeconds, size_t maxBytes) {
    FetchLimits limits;
    limits.timeoutSeconds = timeoutSeconds;
    limits.maxBytes = maxBytes;
    return limits;
}

}  // namespace

// Defined here, where HttpFetcher is a complete type: the header only declares it, and unique_ptr
// needs the whole type to delete the fetcher.
ReadData::ReadData() = default;
ReadData::~ReadData() = default;

// The caller shares ownership, so a picture it holds outlives this reader. The sign is tested
// before the cast, as -1 would become a huge size_t.
std::shared_ptr<const Image> ReadData::Getdata(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= pictures_.size()) return nullptr;
    return pictures_[static_cast<size_t>(index)];
}

void ReadData::OnCreate() {
    std::vector<ReadData*> readers;
    GetWorld().FindAll(readers, true);
    if (!readers.empty() && readers.front() != this) {
        duplicate_ = true;  // the first reader's downloads serve every menu
        GetWorld().Destroy(GetObject());
        return;
    }
    if (keepAcrossLoads) GetWorld().KeepAcrossLoads(GetObject());
}

void ReadData::OnStart() {
    // duplicate_ keeps a reader that is being removed from fetching, should its start still come.
    if (duplicate_ || started_) return;
    started_ = true;
    // Written as a negated range test so that NaN, which fails both comparisons, also takes the
    // default.
    if (!(requestTimeoutSeconds > 0.0f && requestTimeoutSeconds <= kMaxTimeoutSeconds)) {
        Log::Error("More games feed: requestTimeoutSeconds " +
                   std::to_string(requestTimeoutSeconds) + " is outside 0..600; using 10");
        requestTimeoutSeconds = kDefaultTimeoutSeconds;
    }
    // started_ is already set and nothing is pending, so Finished() reports true for a reader
    // without an address.
    if (feedAddress.empty()) {
        Log::Error("More games feed: no feed address set");
        return;
    }
    fetcher_ = std::make_unique<HttpFetcher>();
    // Shared by both steps: parse fills it on the worker, done reads it later, and the last holder
    // to go frees it.
    auto parsed = std::make_shared<ParsedFeed>();
    // Parsed on the worker, so a large feed never holds up a frame.
    auto parse = [parsed](FetchResult& r) {
        std::string_view text(reinterpret_cast<const char*>(r.body.data()), r.body.size());
        parsed->ok = XmlReader::Parse(text, "More games feed " + AddressForLog(r.address),
                                      parsed->root, parsed->error);
        r.body = {};
    };
    auto done = [this, parsed](FetchResult& r) {
        // Lowered before OnFeed raises it again per picture; both happen in one Deliver call, so
        // Finished() does not turn true between feed and pictures.
        --pending_;
        OnFeed(r, parsed->ok ? &parsed->root : nullptr, parsed->error);
    };
    ++pending_;
    fetcher_->Fetch({feedAddress, kFeedSchemes, Limits(requestTimeoutSeconds, kMaxFeedBytes)}, done,
                    parse);
}

void ReadData::OnUpdate() {
    if (fetcher_) fetcher_->Deliver();
}

void ReadData::OnDestroy() {
    // The done steps hold a bare this, so the fetcher ends while the reader's members still exist.
    fetcher_.reset();
}

void ReadData::OnFeed(const FetchResult& result, const XmlElement* root,
                      const std::string& parseError) {
    if (!result.Ok()) {
        Log::Error("More games feed " + AddressForLog(result.address) + ": " + result.error);
        return;
    }
    if (root == nullptr) {
        Log::Error(parseError);
        return;
    }
    ReadGames(result.address, *root);
}

void ReadData::ReadGames(const std::string& feed, const XmlElement& root) {
    const std::string address = AddressForLog(feed);
    std::vector<const XmlElement*> games;
    root.Select(kGamePath, games);
    if (games.empty()) {
        Log::Error("More games feed " + address + ": no entries at " + kGamePath);
        return;
    }
    if (games.size() > kMaxGames) {
        Log::Error("More games feed " + address + ": " + std::to_string(games.size()) +
                   " games listed; the first " + std::to_string(kMaxGames) + " are used");
        games.resize(kMaxGames);
    }
    // A missing or blank element still yields an entry, an empty one, which keeps the three arrays
    // aligned by game index.
    auto field = [&address](const XmlElement& game, size_t i, const char* name) {
        const XmlElement* e = game.Child(name);
        std::string value = e != nullptr ? Trimmed(e->text) : std::string();
        if (value.empty())
            Log::Error("More games feed " + address + ": game " + std::to_string(i) + " has no " +
                       name);
        return value;
    };
    for (size_t i = 0; i < games.size(); ++i) {
        GameIcon.push_back(field(*games[i], i, "GameIcon"));
        GameScreenshot.push_back(field(*games[i], i, "GameScreenshot"));
        PlayStoreLink.push_back(field(*games[i], i, "PlayStoreLink"));
    }
    // Sized before any fetch, because done writes straight to pictures_[index]; with 6 games
    // listed and 4 used, indices run from 0 to 3.
    pictures_.assign(games.size(), nullptr);
    for (size_t i = 0; i < games.size(); ++i) {
        if (!GameScreenshot[i].empty()) FetchPicture(i, feed);
    }
}

void ReadData::FetchPicture(size_t index, const std::string& feed) {
    const std::string label = "More games picture of game " + std::to_string(index);
    std::string address;
    std::string error;
    if (!ResolveAddress(feed, GameScreenshot[index], address, error)) {
        Log::Error(label + " (" + AddressForLog(GameScreenshot[index]) + "): " + error);
        return;
    }
    // A feed from outside may name only pictures from outside.
    const char* schemes = AddressSchemeIn(feed, "file") ? kFeedSchemes : kRemoteSchemes;
    auto picture = std::make_shared<Image>();
    // Decoded here to check it and learn its size, then kept as its file's
    // bytes and decoded again only when drawn (Image::paint): a few kB of
    // file against hundreds of kB of pixels held through every mission.
    auto decode = [picture](FetchResult& r) {
        std::string reason;
        ImageDecodeLimits limits;
        limits.maxBytes = kMaxPictureBytes;
        limits.maxWidth = kMaxPictureSide;
        limits.maxHeight = kMaxPictureSide;
        Image decoded;
        if (!ImageDecoder::Decode(r.body.data(), r.body.size(), limits, decoded, reason)) {
            // Marking the result failed sends the reason to done, which logs it and leaves the
            // slot null.
            r.status = FetchStatus::Failed;
            r.error = reason;
            r.body = {};
            return;
        }
        picture->width = decoded.width;
        picture->height = decoded.height;
        picture->version = decoded.version;
        auto file = std::make_shared<const std::vector<uint8_t>>(std::move(r.body));
        // Owns the file bytes through the shared pointer, so it works after the fetch result is
        // gone; a failed decode leaves out unchanged.
        picture->paint = [file, limits](std::vector<uint8_t>& out) {
            Image again;
            std::string ignored;  // decoded once already: the same bytes decode the same
            if (ImageDecoder::Decode(file->data(), file->size(), limits, again, ignored))
                out = std::move(again.rgba);
        };
        r.body = {};
    };
    auto done = [this, index, label, picture](FetchResult& r) {
        --pending_;
        if (!r.Ok()) {
            Log::Error(label + " " + AddressForLog(r.address) + ": " + r.error);
            return;
        }
        pictures_[index] = picture;
    };
    ++pending_;
    fetcher_->Fetch({address, schemes, Limits(requestTimeoutSeconds, kMaxPictureBytes)}, done,
                    decode);
}

}  // namespace fc
