/*
 * Keeps the list of loaded scenes and turns load requests into built ones. Plain and background
 * loads meet in Queue, which only appends; nothing is built until ProcessRequests takes requests
 * from the front and passes them to Perform. A scene is an entry in loaded_ plus the scene id
 * carried by its objects, so merging rewrites ids and leaves the objects where they are. When the
 * scene named by active_ leaves the list, active_ moves to another loaded one.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fc {

SceneManager::SceneManager(World& world) : world_(world) {
    // The world starts with one empty, unnamed scene so that objects made
    // before any load have a scene to live in.
    loaded_.push_back({nextId_++, "", -1});
    active_ = loaded_.front().id;
}

void SceneManager::SetBuildList(std::vector<SceneDef> scenes) { buildList_ = std::move(scenes); }

int SceneManager::BuildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i) {
        if (buildList_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

bool SceneManager::Queue(int buildIndex, LoadMode mode, std::shared_ptr<SceneLoad> load) {
    if (buildIndex < 0 || buildIndex >= BuildCount()) {
        Log::Error("Scene " + std::to_string(buildIndex) + " is not in the build list (" +
                   std::to_string(BuildCount()) + " scenes)");
        return false;
    }
    // The frame count matters only to a background load; a plain one is performed as soon as it
    // reaches the front.
    int frames = load ? kBackgroundFrames : 0;
    requests_.push_back({buildIndex, mode, std::move(load), frames});
    return true;
}

bool SceneManager::LoadScene(std::string_view name, LoadMode mode) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + std::string(name) + "' is not in the build list");
        return false;
    }
    return Queue(index, mode, nullptr);
}

bool SceneManager::LoadScene(int buildIndex, LoadMode mode) {
    return Queue(buildIndex, mode, nullptr);
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(std::string_view name, LoadMode mode) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + std::string(name) + "' is not in the build list");
        return nullptr;
    }
    return LoadSceneAsync(index, mode);
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(int buildIndex, LoadMode mode) {
    auto load = std::make_shared<SceneLoad>();
    // The request and the caller share the state object, so the caller may drop its pointer
    // without disturbing the load.
    if (!Queue(buildIndex, mode, load)) return nullptr;
    return load;
}

const SceneInfo* SceneManager::FindLoaded(std::string_view name) const {
    for (const SceneInfo& s : loaded_) {
        // The pointer leads into loaded_, so it holds only until a load or merge changes that
        // list.
        if (s.name == name) return &s;
    }
    return nullptr;
}

bool SceneManager::IsLoaded(SceneId id) const {
    return std::any_of(loaded_.begin(), loaded_.end(),
                       [id](const SceneInfo& s) { return s.id == id; });
}

bool SceneManager::MergeScenes(SceneId source, SceneId destination) {
    if (source == destination || !IsLoaded(source) || !IsLoaded(destination)) {
        Log::Error("Scenes " + std::to_string(source) + " and " + std::to_string(destination) +
                   " cannot be merged: both must be loaded and different");
        return false;
    }
    for (auto& o : world_.objects_) {
        if (o && o->scene_ == source) o->scene_ = destination;
    }
    loaded_.erase(std::remove_if(loaded_.begin(), loaded_.end(),
                                 [source](const SceneInfo& s) { return s.id == source; }),
                  loaded_.end());
    if (active_ == source) active_ = destination;
    return true;
}

void SceneManager::ProcessRequests() {
    while (!requests_.empty()) {
        Request& front = requests_.front();
        // With 4 frames the count goes 4, 3, 2, 1 and progress reads 0.25, 0.5, 0.75; the fourth
        // call finds 1 left and falls through to perform the load.
        if (front.load && front.framesLeft > 1) {
            --front.framesLeft;
            front.load->progress =
                static_cast<float>(kBackgroundFrames - front.framesLeft) / kBackgroundFrames;
            return;
        }
        // Taken out before Perform, because pop_front ends the life of what `front` refers to. A
        // plain load queued by the scene's own builder is picked up by this same loop.
        Request r = std::move(front);
        requests_.pop_front();
        Perform(r);
        if (r.load) {
            r.load->progress = 1.0f;
            r.load->isDone = true;
        }
    }
}

void SceneManager::Perform(const Request& r) {
    const SceneDef& def = buildList_[static_cast<size_t>(r.buildIndex)];
    if (r.mode == LoadMode::Single) {
        world_.DestroyAllExceptKept();
        loaded_.clear();
    }
    SceneInfo info{nextId_++, def.name, r.buildIndex};
    loaded_.push_back(info);
    // An additive load leaves the active scene alone as long as that scene is still loaded.
    if (r.mode == LoadMode::Single || !IsLoaded(active_)) active_ = info.id;
    // The scene is already listed and active_ settled here, so creation hooks, which run in
    // EndBuild, see the finished state. The id passed in puts new root objects into this scene
    // even when another one is active.
    world_.BeginBuild(info.id);
    if (def.build) def.build(world_);
    world_.EndBuild();
}

}  // namespace fc
