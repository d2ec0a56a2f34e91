#pragma once
// Scenes of one World: the build list (scene builders by index and name),
// the loaded scenes, and load requests.
//
// Loads run at the end of the frame, in the order they were asked for: a
// background load holds the requests behind it until it completes. A single
// load removes every object of the loaded scenes (except those kept across
// loads) and then builds the new scene; an additive load builds beside them.
// A background load raises its progress by a quarter at each end of frame
// and completes (progress 1, isDone true) at the end of the fourth frame it
// spends at the front of the queue, counting the frame it was asked for in.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fc {

class World;
using SceneId = uint32_t;

struct SceneDef {
    std::string name;
    std::function<void(World&)> build;
};

struct SceneInfo {
    SceneId id = 0;
    std::string name;
    int buildIndex = -1;
};

enum class LoadMode { Single, Additive };

// A background load's state, polled by the game once per frame.
struct SceneLoad {
    float progress = 0.0f;  // 0 to 1
    bool isDone = false;
};

class SceneManager {
public:
    static constexpr SceneId kKeptScene = 1;  // objects kept across loads
    static constexpr int kBackgroundFrames = 4;

    explicit SceneManager(World& world);

    void SetBuildList(std::vector<SceneDef> scenes);
    int BuildCount() const { return static_cast<int>(buildList_.size()); }
    int BuildIndexOf(std::string_view name) const;  // -1 when unknown

    // Queue a load. Unknown name or index: an error line, nothing changes, false / nullptr.
    bool LoadScene(std::string_view name, LoadMode mode = LoadMode::Single);
    bool LoadScene(int buildIndex, LoadMode mode = LoadMode::Single);
    std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name,
                                              LoadMode mode = LoadMode::Single);
    std::shared_ptr<SceneLoad> LoadSceneAsync(int buildIndex, LoadMode mode = LoadMode::Single);

    // Loaded scenes in load order (the kept-objects scene is not listed).
    const std::vector<SceneInfo>& LoadedScenes() const { return loaded_; }
    const SceneInfo* FindLoaded(std::string_view name) const;
    SceneId ActiveScene() const { return active_; }

    // Moves every object of `source` into `destination` and unloads `source`,
    // now. False with an error line when either is not loaded or they are equal.
    bool MergeScenes(SceneId source, SceneId destination);

    // End-of-frame step, called by the World.
    void ProcessRequests();
    bool HasPendingRequests() const { return !requests_.empty(); }

private:
    struct Request {
        int buildIndex = 0;
        LoadMode mode = LoadMode::Single;
        std::shared_ptr<SceneLoad> load;  // null for a plain load
        int framesLeft = 0;
    };
    bool Queue(int buildIndex, LoadMode mode, std::shared_ptr<SceneLoad> load);
    void Perform(const Request& r);
    bool IsLoaded(SceneId id) const;

    World& world_;
    std::vector<SceneDef> buildList_;
    std::vector<SceneInfo> loaded_;
    std::deque<Request> requests_;
    SceneId nextId_ = kKeptScene + 1;
    SceneId active_ = 0;
};

}  // namespace fc
