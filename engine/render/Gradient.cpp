/*
 * Keeps colour and alpha as two independent key lists and samples them by finding the keys on
 * either side of a time. SetKeys normalises its input, but Evaluate does not depend on that, since
 * Bracket scans the whole list. Each list is blended with its own fraction, so the two may have
 * different key counts and times.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace Korvane::Engine {

namespace {

// Finds the keys around t: `lo` has the greatest time <= t (the later one of equal times),
// `hi` the smallest time > t (the earlier one of equal times). Either may be missing.
template <typename Key> void Bracket(const std::vector<Key>& keys, float t, const Key*& lo, const Key*& hi) {
    // With times 0, 0.5, 0.5, 1 and t = 0.5, `lo` ends as the second 0.5 key and `hi` as the key
    // at 1, so two keys at one time make a hard step.
    lo = nullptr;
    hi = nullptr;
    for (const Key& k : keys) {
        if (k.time <= t) {
            if (!lo || k.time >= lo->time) lo = &k;
        } else if (!hi || k.time < hi->time) {
            hi = &k;
        }
    }
}

float SafeTime(float t) {
    return t >= 0.0f ? std::min(t, 1.0f) : 0.0f;
} // NaN -> 0

} // namespace

Gradient::Gradient()
    : colorKeys{{Color::white(), 0.0f}, {Color::white(), 1.0f}}, alphaKeys{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    // Times are cleaned before sorting because a NaN would break the ordering std::stable_sort
    // requires.
    for (auto& k : colors)
        k.time = SafeTime(k.time);
    for (auto& k : alphas)
        k.time = SafeTime(k.time);
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    std::stable_sort(colors.begin(), colors.end(), byTime);
    std::stable_sort(alphas.begin(), alphas.end(), byTime);
    colorKeys = std::move(colors);
    alphaKeys = std::move(alphas);
}

Gradient Gradient::Solid(const Color& c) {
    Gradient g;
    // The alpha is passed again in the alpha keys because Evaluate ignores the one inside a colour
    // key.
    g.SetKeys({{c, 0.0f}, {c, 1.0f}}, {{c.a, 0.0f}, {c.a, 1.0f}});
    return g;
}

// Compares values exactly and ignores key times. An empty list counts as uniform: its loop never
// runs, so element 0 is not touched.
bool Gradient::IsUniform() const {
    for (const GradientColorKey& k : colorKeys)
        if (k.color.r != colorKeys[0].color.r || k.color.g != colorKeys[0].color.g ||
            k.color.b != colorKeys[0].color.b)
            return false;
    for (const GradientAlphaKey& k : alphaKeys)
        if (k.alpha != alphaKeys[0].alpha) return false;
    return true;
}

Color Gradient::Evaluate(float t) const {
    t = SafeTime(t);
    Color out = Color::white();

    const GradientColorKey *clo, *chi;
    Bracket(colorKeys, t, clo, chi);
    if (clo && chi) {
        // Bracket guarantees lo time <= t < hi time, so the divisor is above zero. Keys at 0.2 and
        // 0.6 with t = 0.3 give f = 0.25.
        float f = (t - clo->time) / (chi->time - clo->time);
        out.r = Mathf::LerpUnclamped(clo->color.r, chi->color.r, f);
        out.g = Mathf::LerpUnclamped(clo->color.g, chi->color.g, f);
        out.b = Mathf::LerpUnclamped(clo->color.b, chi->color.b, f);
    } else if (const GradientColorKey* k = clo ? clo : chi) {
        out.r = k->color.r;
        out.g = k->color.g;
        out.b = k->color.b;
    }

    const GradientAlphaKey *alo, *ahi;
    Bracket(alphaKeys, t, alo, ahi);
    if (alo && ahi) {
        out.a = Mathf::LerpUnclamped(alo->alpha, ahi->alpha, (t - alo->time) / (ahi->time - alo->time));
    } else if (const GradientAlphaKey* k = alo ? alo : ahi) {
        out.a = k->alpha;
    }
    return out;
}

} // namespace Korvane::Engine
