// Sprite: a rectangle of a texture placed in the world around a pivot, at pixelsPerUnit texture
// pixels per world unit. Immutable once made and shared through std::shared_ptr.
//
// Conventions:
// - rect: texture pixels, top-left origin (as Texture2D and Image).
// - pivot: normalised within the rect with y up, like the world: (0, 0) is the rect's
//   bottom-left corner, (0.5, 0.5) its centre, (1, 1) its top-right corner.
// - Local sprite space: world units, the pivot at (0, 0), x right, y up; before the object's
//   transform.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"

namespace Korvane::Engine {

class Sprite {
public:
    // A rect outside the texture is clamped to it; pixelsPerUnit <= 0 falls back to 100 (both
    // logged). A null texture gives a sprite that draws nothing.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100);

    const std::shared_ptr<Texture2D>& texture() const { return tex; }
    const Rect& rect() const { return area; }
    Vector2 pivot() const { return pivotNorm; }
    // The pivot in texture pixels relative to the rect's bottom-left corner (y up).
    Vector2 pivotPixels() const { return {pivotNorm.x * area.width, pivotNorm.y * area.height}; }
    float pixelsPerUnit() const { return ppu; }
    // Size in world units (before the transform's scale).
    Vector2 size() const { return {area.width / ppu, area.height / ppu}; }
    // Local-space rectangle covered by the sprite (x, y = bottom-left corner).
    Rect localRect() const;
    // Local sprite point -> texture pixel coordinates (top-left origin, fractional); outside the
    // rect for points off the sprite.
    Vector2 LocalToTexturePixel(Vector2 local) const;

    std::string name;

private:
    Sprite() = default;
    std::shared_ptr<Texture2D> tex;
    Rect area;
    Vector2 pivotNorm{0.5f, 0.5f};
    float ppu = 100;
};

} // namespace Korvane::Engine
