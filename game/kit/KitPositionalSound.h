#pragma once
// Plays a clip once at a world position from a pool of sound objects, each
// carrying an AudioSource and a TempAudioTimer that switches the object off
// when its clip has played. A busy pool reuses its oldest object.
//
// The sound always plays at the effects level of the moment it starts; the
// volume and blend arguments are not used (every pooled sound is fully
// positional).
//
// Designer fields:
//   poolSize   sound objects made on creation, 12 [Limit: >= 1]

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/InstanceCache.h"
#include "engine/core/Math.h"

namespace fc {

class AudioSource;

class KitPositionalSound : public Component {
public:
    int poolSize = 12;

    static KitPositionalSound* Instance() { return instance.Get(); }

    // Plays `clip` once at `position` from the pool; the source that plays it,
    // or nullptr without a clip.
    AudioSource* PlayClip(const AudioClipRef& clip, Vec3 position, float volume, float blend,
                          float pitch, float minDistance, float maxDistance);
    // The same through the scene's pool; nullptr when there is none.
    static AudioSource* PlayClipAt(const AudioClipRef& clip, Vec3 position, float volume, float blend,
                                   float pitch, float minDistance, float maxDistance);

    const std::vector<Handle<GameObject>>& Pool() const { return pool_; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    GameObject* Spawn(Vec3 position);
    void MakePool();

    static inline InstanceCache<KitPositionalSound> instance;
    std::vector<Handle<GameObject>> pool_;
    size_t nextReuse_ = 0;
};

}  // namespace fc
