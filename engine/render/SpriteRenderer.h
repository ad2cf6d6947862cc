// SpriteRenderer: draws a Sprite at its object's transform (position, rotation, scale through the
// whole hierarchy), tinted by `color` (multiplied in, alpha included), optionally mirrored.
// Fields are tracked (engine/core/Tracked.h): assigning one shows in the next frame.
//
// `detailSprite` (optional) is the same picture at a higher resolution: a camera (or picture-cache
// level) that would magnify `sprite` draws it instead, so a close view gets detail while the
// usual view keeps drawing `sprite`, pixel for pixel as before. It lands by its own rect and
// pivot at the same transform.
#pragma once

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Korvane::Engine {

class SpriteRenderer : public Renderer {
    KORVANE_COMPONENT(SpriteRenderer)
  public:
    KORVANE_TRACKED(SpriteRenderer, std::shared_ptr<Sprite>, sprite, MarkChanged);
    KORVANE_TRACKED(SpriteRenderer, std::shared_ptr<Sprite>, detailSprite, MarkChanged);
    KORVANE_TRACKED(SpriteRenderer, Color, color, MarkChanged) = Color::white();
    KORVANE_TRACKED(SpriteRenderer, bool, flipX, MarkChanged) = false;
    KORVANE_TRACKED(SpriteRenderer, bool, flipY, MarkChanged) = false;

    Bounds bounds() const override;

    // World point -> texture pixel (top-left origin, fractional) of the shown sprite, mirroring
    // included. False when there is no sprite or the point is off the sprite's rect.
    bool WorldToTexturePixel(const Vector3& world, Vector2& texel) const;
    // Where the corners of the sprite's texture rect land in the world, in the order bottom-left,
    // bottom-right, top-right, top-left of the texture rect (mirroring swaps where they land:
    // flipX mirrors about the pivot's vertical, flipY about its horizontal). False without a sprite.
    bool WorldCorners(Vector3 out[4]) const;
    // The same for another sprite placed at this renderer (the detail sprite).
    bool WorldCornersOf(const Sprite* shown, Vector3 out[4]) const;
    // The sprite a view at `pixelsPerUnit` target pixels per world unit draws: the detail sprite
    // where `sprite` would be magnified and the detail holds more, else `sprite`.
    const Sprite* SpriteFor(float pixelsPerUnit) const;
};

} // namespace Korvane::Engine
