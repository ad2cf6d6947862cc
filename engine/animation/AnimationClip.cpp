/*
 * Stores keyed tracks per child path and poses an object tree from them. The authoring calls sort
 * keys by time as they store them, and the rest relies on that order: length reads just the last
 * key, Interpolate searches by bisection, and activity takes the last key that matches.
 * SampleAnimation turns the time into a clip time once, then applies scale, alpha and activity in
 * that order.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AlphaTarget.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Engine {

namespace {
// Stable, so keys with equal times stay in the order they were given; two keys at one time make a
// step.
template <class Key> void SortKeys(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Index i such that keys[i].time <= t < keys[i+1].time, for 0 < t-range; keys non-empty.
template <class Key, class Value, class LerpFn> Value Interpolate(const std::vector<Key>& keys, float t, LerpFn lerp) {
    if (keys.empty()) return Value{};
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key strictly later than t. The two returns above leave t strictly between
    // the first and last times, so both neighbours exist. With keys 1 at 0 s and 3 at 2 s, t = 0.5
    // gives f = 0.25 and the value 1.5. With keys at 0, 1, 1 and 2 s, t = 1 starts from the second
    // key at 1 s.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    float span = b.time - a.time;
    float f = span > 0 ? (t - a.time) / span : 1.0f;
    return lerp(a.value, b.value, f);
}

GameObject* Resolve(GameObject* root, const std::string& path) {
    if (path.empty()) return root;
    Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}
} // namespace

AnimationClip& AnimationClip::AnimateScale(const std::string& path, std::vector<ScaleKey> keys) {
    SortKeys(keys);
    scaleTracks.push_back({path, std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::AnimateAlpha(const std::string& path, std::vector<AlphaKey> keys) {
    SortKeys(keys);
    alphaTracks.push_back({path, std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::SetActiveAt(const std::string& path, float time, bool active) {
    // Calls for one path share a single track, so their keys are ordered together. AnimateScale
    // and AnimateAlpha add a new track on each call, and for a repeated path the later track is
    // written last.
    auto it = std::find_if(activeTracks.begin(), activeTracks.end(), [&](const ActiveTrack& t) { return t.path == path; });
    if (it == activeTracks.end()) it = activeTracks.insert(activeTracks.end(), ActiveTrack{path, {}});
    it->keys.push_back({time, active});
    SortKeys(it->keys);
    return *this;
}

AnimationClip& AnimationClip::SetLength(float seconds) {
    // Can only raise the minimum: 3 and then 1 leaves 3.
    minLength = std::max(minLength, seconds);
    return *this;
}

float AnimationClip::length() const {
    float len = minLength;
    for (auto& t : scaleTracks)
        if (!t.keys.empty()) len = std::max(len, t.keys.back().time);
    for (auto& t : alphaTracks)
        if (!t.keys.empty()) len = std::max(len, t.keys.back().time);
    for (auto& t : activeTracks)
        if (!t.keys.empty()) len = std::max(len, t.keys.back().time);
    return len;
}

Vector3 AnimationClip::Evaluate(const std::vector<ScaleKey>& keys, float time) {
    return Interpolate<ScaleKey, Vector3>(keys, time, [](Vector3 a, Vector3 b, float f) { return Vector3::Lerp(a, b, f); });
}

float AnimationClip::Evaluate(const std::vector<AlphaKey>& keys, float time) {
    return Interpolate<AlphaKey, float>(keys, time, [](float a, float b, float f) { return Mathf::Lerp(a, b, f); });
}

void AnimationClip::SampleAnimation(GameObject* root, float time) const {
    if (!root) return;
    float len = length();
    float t = time;
    if (loop && len > 0) {
        // Wraps into 0 up to, but not including, the length. For a 2 s clip, 5 becomes 1, exactly
        // 2 becomes 0, and -0.5 becomes 1.5 through the correction below. A looping clip of length
        // 0 takes the other branch, which avoids fmod by zero and gives time 0.
        t = std::fmod(time, len);
        if (t < 0) t += len;
    } else {
        t = Mathf::Clamp(time, 0.0f, len);
    }
    for (auto& track : scaleTracks) {
        GameObject* target = Resolve(root, track.path);
        if (!target || track.keys.empty()) continue;
        Vector3 v = Evaluate(track.keys, t);
        if (!(target->transform()->localScale == v)) target->transform()->localScale = v;
    }
    for (auto& track : alphaTracks) {
        GameObject* target = Resolve(root, track.path);
        if (!target || track.keys.empty()) continue;
        float a = Evaluate(track.keys, t);
        for (auto& c : target->Components())
            if (auto* alpha = dynamic_cast<IAlphaTarget*>(c.get()); alpha && c->IsAlive() && alpha->GetAlpha() != a)
                alpha->SetAlpha(a);
    }
    for (auto& track : activeTracks) {
        GameObject* target = Resolve(root, track.path);
        if (!target) continue;
        const ActiveKey* latest = nullptr;
        for (auto& k : track.keys)
            if (k.time <= t) latest = &k;
        if (latest && target->activeSelf() != latest->active) target->SetActive(latest->active);
    }
}

} // namespace Korvane::Engine
