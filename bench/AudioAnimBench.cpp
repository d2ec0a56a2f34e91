// Sound and animation costs per frame: the audio system's voice update on
// the loopback output, one-shots on a full voice pool, and the pose driver
// on a crowd of running soldiers.
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PoseDriver.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

// Fills the clip with one constant sample value; the length follows from the duration, so 0.2 s at
// 44100 gives 8820 samples.
fc::AudioClipRef Tone(double seconds) {
    std::string error;
    return fc::AudioClip::FromSamples("tone", 1, 44100,
                                      std::vector<int16_t>(static_cast<size_t>(seconds * 44100), 8000), error);
}

// Changes only the output and leaves the other settings at their defaults, so both audio cases run
// under the same configuration.
fc::AudioSettings Loopback() {
    fc::AudioSettings s;
    s.output = fc::AudioOutput::Loopback;
    return s;
}

// 48 positional looping sounds, each moved every frame, then the system's update.
void AudioUpdate48Voices(benchmark::State& state) {
    fc::Log::SetEcho(false);
    fc::World world;
    auto& audio = world.AddSystem<fc::AudioSystem>(world, Loopback());
    world.CreateObject("Camera").AddComponent<fc::AudioListener>();
    // These pointers are kept while more objects are created, so components must keep their
    // addresses as the world grows.
    std::vector<fc::AudioSource*> sources;
    fc::AudioClipRef clip = Tone(1.0);
    for (int i = 0; i < 48; ++i) {
        auto& s = world.CreateObject("Emitter").AddComponent<fc::AudioSource>();
        s.clip = clip;
        // The clip lasts one second; looping keeps a voice from running out however many
        // iterations the benchmark chooses.
        s.loop = true;
        s.spatialBlend = 1.0f;
        s.Play();
        sources.push_back(&s);
    }
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.01f;
        for (fc::AudioSource* s : sources) s->GetTransform().SetPosition({x, 0.0f, 5.0f});
        // Calls the system's hook directly instead of stepping the world, so the time covers the
        // 48 moves and this update, not a whole frame.
        audio.OnAfterLateUpdate();
    }
    state.counters["voices"] = static_cast<double>(audio.ActiveVoiceCount());
}
BENCHMARK(AudioUpdate48Voices)->Name("Audio/Update48Voices")->Unit(benchmark::kMicrosecond);

// A one-shot on a full pool: takes the oldest one-shot's voice and records the play.
void AudioOneShotFullPool(benchmark::State& state) {
    fc::Log::SetEcho(false);
    fc::World world;
    world.AddSystem<fc::AudioSystem>(world, Loopback());
    auto& s = world.CreateObject("Gun").AddComponent<fc::AudioSource>();
    s.spatialBlend = 1.0f;
    fc::AudioClipRef clip = Tone(0.2);
    // Untimed plays that fill the pool beforehand. With more than 64 voices in the pool, the first
    // timed plays would find free ones and measure a different path.
    for (int i = 0; i < 64; ++i) s.PlayOneShot(clip);
    // Sampled after the setup, so allocations for the world, clip and first 64 plays stay out of
    // the average.
    uint64_t before = fc::bench::AllocationCount();
    uint64_t plays = 0;
    for (auto _ : state) {
        s.PlayOneShot(clip);
        ++plays;
    }
    // Converted to double before dividing, so rare allocations still show: 3 over 1000 plays reads
    // 0.003.
    state.counters["allocs"] =
        static_cast<double>(fc::bench::AllocationCount() - before) / static_cast<double>(plays);
}
BENCHMARK(AudioOneShotFullPool)->Name("Audio/OneShotFullPool")->Unit(benchmark::kMicrosecond);

// 100 rigged soldiers running: a whole World frame with their pose drivers.
void AnimPoseDriver100Rigs(benchmark::State& state) {
    fc::Log::SetEcho(false);
    fc::World world;
    for (int i = 0; i < 100; ++i) {
        fc::GameObject& body = world.CreateObject("Soldier");
        fc::HumanRig().CreateBones(world, body);
        auto& animator = body.AddComponent<fc::Animator>();
        for (const char* b : {"Run", "Cover", "Shoot", "Reload"}) animator.AddBool(b);
        animator.AddInt("MoveState");
        for (const char* t : {"Hit", "Jump", "Victory", "LeftRight"}) animator.AddTrigger(t);
        animator.AddLayer("Upper");
        animator.AddLayer("Fall");
        animator.SetBool("Run", true);
        body.AddComponent<fc::PoseDriver>();
    }
    // Thirty untimed frames keep first-frame work out of both the time and the allocation count.
    fc::HeadlessDriver(world).StepFrames(30);
    uint64_t before = fc::bench::AllocationCount();
    uint64_t frames = 0;
    for (auto _ : state) {
        // The fixed step makes each iteration simulate the same 1/60 s, however long it really
        // takes.
        world.Frame(1.0f / 60.0f);
        ++frames;
    }
    // Per frame for the whole crowd, not per soldier: 200 here would mean 2 for each rig.
    state.counters["allocs"] =
        static_cast<double>(fc::bench::AllocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(AnimPoseDriver100Rigs)->Name("Anim/PoseDriver100Rigs")->Unit(benchmark::kMicrosecond);

// Writing and reading named parameters, as game code does several times a frame.
void AnimParameterSetGet(benchmark::State& state) {
    fc::Log::SetEcho(false);
    fc::World world;
    auto& animator = world.CreateObject("Body").AddComponent<fc::Animator>();
    // With the int and triggers below this declares eleven parameters, so each access by name has
    // to pick among several.
    for (const char* b : {"Run", "Cover", "KS", "Shoot", "Reload", "Ground"}) animator.AddBool(b);
    animator.AddInt("MoveState");
    for (const char* t : {"Hit", "Jump", "Victory", "LeftRight"}) animator.AddTrigger(t);
    bool v = false;
    for (auto _ : state) {
        // Flipping the value makes every write a real change; the first iteration writes true.
        v = !v;
        animator.SetBool("Ground", v);
        // DoNotOptimize keeps the compiler from dropping reads whose results go unused. One
        // iteration is therefore one write and two reads.
        benchmark::DoNotOptimize(animator.GetBool("Ground"));
        benchmark::DoNotOptimize(animator.GetInteger("MoveState"));
    }
}
BENCHMARK(AnimParameterSetGet)->Name("Anim/ParameterSetGet")->Unit(benchmark::kNanosecond);

}  // namespace
