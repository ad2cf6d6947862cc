// AnimationClip: authored tweens over time for an object and its children: local scale,
// colour alpha (through IAlphaTarget) and activity (set active at a time).
//
// A track names its target by a child path below the animated object ("" = the object itself,
// "Panel/Icon" = a grandchild; inactive children are found too). Scale and alpha interpolate
// linearly between keys and hold the first / last key's value outside them; an activity track
// applies the latest key at or before the time, and nothing before its first key. Alpha goes to
// every component of the target that implements IAlphaTarget. A missing target is skipped.
//
// Clips are authored in C++ by content code and shared (shared_ptr) by the controllers using them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Korvane::Engine {

class GameObject;

struct ScaleKey {
    float time = 0;
    Vector3 value = Vector3::one();
};
struct AlphaKey {
    float time = 0;
    float value = 1;
};
struct ActiveKey {
    float time = 0;
    bool active = true;
};

class AnimationClip {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string clipName, bool looping = false) : name(std::move(clipName)), loop(looping) {}

    std::string name;
    bool loop = false; // repeats after length(); otherwise holds the last pose

    AnimationClip& AnimateScale(const std::string& path, std::vector<ScaleKey> keys);
    AnimationClip& AnimateAlpha(const std::string& path, std::vector<AlphaKey> keys);
    AnimationClip& SetActiveAt(const std::string& path, float time, bool active);
    // Makes the clip at least this long (e.g. a hold with no keys after the last one).
    AnimationClip& SetLength(float seconds);

    // Seconds: the latest key, or the length set, whichever is later.
    float length() const;

    // Poses `root` and its children at `time` (seconds; wrapped or clamped by `loop`).
    // Only values that differ are written, so an unchanged pose touches nothing.
    void SampleAnimation(GameObject* root, float time) const;

    // Value of a track's curve at `time` (no wrapping): for tests and tools.
    static Vector3 Evaluate(const std::vector<ScaleKey>& keys, float time);
    static float Evaluate(const std::vector<AlphaKey>& keys, float time);

private:
    struct ScaleTrack {
        std::string path;
        std::vector<ScaleKey> keys;
    };
    struct AlphaTrack {
        std::string path;
        std::vector<AlphaKey> keys;
    };
    struct ActiveTrack {
        std::string path;
        std::vector<ActiveKey> keys;
    };
    std::vector<ScaleTrack> scaleTracks;
    std::vector<AlphaTrack> alphaTracks;
    std::vector<ActiveTrack> activeTracks;
    float minLength = 0;
};

} // namespace Korvane::Engine
