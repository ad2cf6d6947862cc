/*
 * Finds the colliders under a point and decides which is topmost. Both overlap queries walk the
 * active colliders, filter them with Counts and run the shape test; one sorts its hits with
 * IsAbove, the other keeps a running best. Raycast wraps the single-result query in a hit record.
 */
#include "engine/physics2d/Physics2D.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Engine {

namespace {
bool Counts(const Collider2D* c, uint32_t layerMask) {
    if (!c || !c->IsAlive() || !c->isActiveAndEnabled()) return false;
    GameObject* o = c->gameObject();
    if (!o || !o->IsAlive() || o->IsTemplate()) return false;
    // The range check comes first because shifting by a negative amount or by 32 or more is
    // undefined.
    return o->layer >= 0 && o->layer < 32 && (layerMask & (1u << o->layer));
}
} // namespace

Transform* RaycastHit2D::transform() const { return collider ? collider->transform() : nullptr; }

bool Physics2D::IsAbove(const Collider2D& a, const Collider2D& b) {
    const Renderer* ra = a.GetComponent<Renderer>();
    const Renderer* rb = b.GetComponent<Renderer>();
    // The arguments are swapped: a is above when b draws first. Colliders sharing one renderer
    // fall through to the serial comparison.
    if (ra && rb && ra != rb) return Renderer::DrawsBefore(*rb, *ra);
    if (ra && !rb) return true;
    if (!ra && rb) return false;
    return a.CreationSerial() > b.CreationSerial();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, uint32_t layerMask) {
    std::vector<Collider2D*> hits;
    for (Collider2D* c : Collider2D::ActiveColliders())
        if (Counts(c, layerMask) && c->OverlapPoint(point)) hits.push_back(c);
    // std::sort needs a strict order, so IsAbove must return false for a collider compared with
    // itself, as the serial comparison does.
    std::sort(hits.begin(), hits.end(), [](const Collider2D* a, const Collider2D* b) { return IsAbove(*a, *b); });
    return hits;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, uint32_t layerMask) {
    Collider2D* best = nullptr;
    // Rank is checked before the shape, so a collider that could not replace the current best
    // skips its point test.
    for (Collider2D* c : Collider2D::ActiveColliders())
        if (Counts(c, layerMask) && (!best || IsAbove(*c, *best)) && c->OverlapPoint(point)) best = c;
    return best;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask) {
    (void)distance; // a point query has no length
    RaycastHit2D hit;
    if (direction.SqrMagnitude() > 0) {
        static bool told = false;
        if (!told) {
            told = true;
            Debug::LogWarning("Physics2D.Raycast: only point queries (a zero direction) are supported");
        }
        return hit;
    }
    if (Collider2D* c = OverlapPoint(origin, layerMask)) {
        hit.collider = c;
        hit.point = origin;
    }
    return hit;
}

} // namespace Korvane::Engine
