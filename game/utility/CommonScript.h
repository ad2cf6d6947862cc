// CommonScript: the small static functions the app shares: bool/number/star conversions, UI sizing
// and screen placement, tag searches among scene objects, switching children on and off, colour
// parsing from text, two-digit number text, one-shot sounds and random colours.
//
// Nothing here keeps state; every function depends only on its arguments and the running scene.
// Absent objects and empty tags give null / empty results; only StringRGBAToColor reports a
// failure (one log line) and answers transparent black.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/album/OstrelTableShape.h"

namespace Korvane::Engine {
class GameObject;
class AudioClip;
namespace UI {
class RectTransform;
}
} // namespace Korvane::Engine

namespace Korvane::Crellune::Utility {

class CommonScript {
public:
    using StarsNumber = Logic::OstrelTableShape::StarsNumber;

    CommonScript() = delete;

    static int TrueFalseBoolToZeroOne(bool value);
    // True exactly for 1.
    static bool ZeroOneToTrueFalseBool(int value);
    // 0..3 for ZERO..THREE, -1 for a value outside the enumeration.
    static int ShapeStarsNumberEnumToIntNumber(StarsNumber starsNumber);
    // ONE, TWO, THREE for 1, 2, 3; ZERO for anything else.
    static StarsNumber IntNumberToShapeStarsNumberEnum(int starsNumber);

    // Resizes the element to `newSize` keeping its pivot point where it is.
    static void SetSize(Engine::UI::RectTransform* trans, Engine::Vector2 newSize);
    // The element's rectangle in screen pixels: origin at its pivot, y measured down from the top
    // edge of the screen, size scaled by its world scale.
    static Engine::Rect LayoutRectToScreenSpace(Engine::UI::RectTransform* transform);

    // Active scene objects with the tag, sorted by name (text order: Group-100 before Group-11).
    static std::vector<Engine::GameObject*> FindSceneObjectsOfTag(const std::string& tag);
    // The first direct child with exactly this tag; null for a null parent or an empty tag.
    static Engine::GameObject* FindChildByTag(Engine::GameObject* theParent, const std::string& childTag);
    // Every direct child with exactly this tag, in child order; never null, possibly empty.
    static std::vector<Engine::GameObject*> FindChildrenByTag(Engine::GameObject* theParent,
                                                              const std::string& childTag);

    // Activate / deactivate every direct child; a null object is ignored.
    static void EnableChildern(Engine::GameObject* object);
    static void DisableChildern(Engine::GameObject* object);

    // "r,g,b,a" with the numbers taken as they are (no scaling); fields after the fourth are
    // ignored. Empty text, fewer than four fields or a field that is not a number: transparent
    // black (the last two also log why).
    static Engine::Color StringRGBAToColor(std::string_view rgba);

    // "00".."09" for 0..9, the plain digits above.
    static std::string IntToString(int value);

    // Plays the clip once from a new object "one shot audio" at `postion`, which disappears when
    // the clip ends. A missing clip or a volume of 0 does nothing.
    static void PlayOneShotClipAt(const std::shared_ptr<Engine::AudioClip>& audioClip,
                                  const Engine::Vector3& postion, float volume);

    // Opaque; each of r, g, b a multiple of 1/255 from 0 to 254/255.
    static Engine::Color GetRandomColor();

private:
    // Negative, zero or positive as a's name sorts before, with or after b's.
    static int CompareSceneObjects(const Engine::GameObject* a, const Engine::GameObject* b);
};

} // namespace Korvane::Crellune::Utility
