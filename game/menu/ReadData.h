#pragma once
// The more-games feed reader. On start it downloads the feed at
// `feedAddress` (http, https or file), an XML document whose game entries
// lie at "MoreGames/Android/Game", each with the child elements GameIcon,
// GameScreenshot and PlayStoreLink; fills the three arrays below in feed
// order (at most kMaxGames games); then downloads each game's screenshot
// (its address read relative to the feed's) and offers the picture through
// Getdata once it has arrived and decoded (it keeps its file's bytes and is
// decoded again whenever it is uploaded, see Image::paint).
//
// Downloads run on the worker thread of its own HttpFetcher and arrive in
// this component's OnUpdate, on the game-loop thread; removing the
// component ends them (the fetcher's thread is joined, nothing is left running).
//
// Bounds: requestTimeoutSeconds per request, kMaxFeedBytes for the feed,
// kMaxPictureBytes and kMaxPictureSide x kMaxPictureSide pixels per picture
// (PNG or JPEG). Pictures named by an http or https feed are fetched over
// http or https only: outside input never reads a local file.
//
// Faults: a failed, timed-out or oversized download, a malformed feed, a
// missing element or an undecodable picture each give one error line and
// leave that game without a picture (or without the entry); nothing throws.
//
// Lifetime: with keepAcrossLoads (the default) it moves to the scene kept
// across loads on creation, so the feed is fetched once per run and later
// visits of the menu find the pictures ready. A second reader made while one
// exists removes itself without fetching.
//
// Fields set in the scene: feedAddress, requestTimeoutSeconds, keepAcrossLoads.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace fc {

class HttpFetcher;
struct FetchResult;
struct Image;
struct XmlElement;

class ReadData : public Component {
  public:
    static constexpr const char* kGamePath = "MoreGames/Android/Game";
    static constexpr size_t kMaxGames = 4;
    static constexpr size_t kMaxFeedBytes = 1u << 20;
    static constexpr size_t kMaxPictureBytes = 4u << 20;
    static constexpr int kMaxPictureSide = 4096;
    static constexpr float kDefaultTimeoutSeconds = 10.0f;

    std::string feedAddress;
    // Per request, connecting and transferring. [seconds, Limit: > 0 and <= 600; others
    // read as kDefaultTimeoutSeconds with an error line]
    float requestTimeoutSeconds = kDefaultTimeoutSeconds;
    bool keepAcrossLoads = true;

    std::vector<std::string> GameIcon;
    std::vector<std::string> GameScreenshot;
    std::vector<std::string> PlayStoreLink;

    ReadData();
    ~ReadData() override;

    // The picture of game `index`; none while it has not arrived, when it
    // failed, or for an index outside the feed.
    std::shared_ptr<const Image> Getdata(int index) const;
    // The feed and every picture download have ended (arrived or failed).
    bool Finished() const { return started_ && pending_ == 0; }

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

  private:
    void OnFeed(const FetchResult& result, const XmlElement* root, const std::string& parseError);
    void ReadGames(const std::string& feed, const XmlElement& root);
    void FetchPicture(size_t index, const std::string& feed);

    std::unique_ptr<HttpFetcher> fetcher_;
    std::vector<std::shared_ptr<const Image>> pictures_;
    size_t pending_ = 0;
    bool started_ = false;
    bool duplicate_ = false;
};

}  // namespace fc
