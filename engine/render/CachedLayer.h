// CachedLayer: everything drawn below this object (sprites, lines, UI graphics; the object's own
// renderers too) is composed once into a picture of its own, per camera, and put on the target as
// one copy at the object's position, snapped to whole pixels. Moving the object (translation
// only) then costs that copy; anything else that changes below it (a child moved, a colour, a
// sprite, a texture's pixels) composes the layer again. For content that slides as one block,
// such as album pages gliding.
//
// What a layer changes about the picture: its content is placed to the nearest whole pixel (at
// most half a pixel off, the same on every frame for the same position), and it is drawn where
// its lowest piece sorts, so a renderer from outside that sorts between the layer's pieces is
// drawn above or below all of them. A layer that lies wholly outside the camera's view is
// composed a few pieces a frame and shows once it is whole (at once if it comes into view first),
// so that readying a neighbour page does not cost a whole composition in one frame.
//
// Limits: pieces clipped by a mask outside the layer compose again whenever the layer moves
// against it; a layer below another layer counts as part of the inner one.
#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace Korvane::Engine {

class GameObject;

class CachedLayer final : public Behaviour {
    KORVANE_COMPONENT(CachedLayer)
  public:
    CachedLayer() = default;
    CachedLayer(const CachedLayer& other) : Behaviour(other) {}
    ~CachedLayer() override { OnDisable(); }
    void OnEnable() override;
    void OnDisable() override;

    // The nearest enabled layer on `object` or above it; null when there is none.
    static CachedLayer* Of(const GameObject* object);
    static bool AnyEnabled() { return !Enabled().empty(); }
    // A key that stays with this layer while it lives.
    uint64_t LayerKey() const { return SlotOf().Key(); }

  private:
    static std::vector<CachedLayer*>& Enabled();
    int registryIndex = -1;
};

} // namespace Korvane::Engine
