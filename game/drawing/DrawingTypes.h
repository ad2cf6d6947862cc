// DrawingTypes: how the drawing scene holds the engine's shared assets (sprites, materials, sound
// clips). Several objects show the same sprite or play the same clip, so these are shared handles;
// an empty handle means "none".
#pragma once

#include <memory>

namespace Korvane::Engine {
class Sprite;
class Material;
class AudioClip;
class Camera;
namespace UI {
class Image;
class RawImage;
class Text;
class Button;
} // namespace UI
} // namespace Korvane::Engine

namespace Korvane::Crellune::Logic {

using SpriteAsset = std::shared_ptr<Engine::Sprite>;
using MaterialAsset = std::shared_ptr<Engine::Material>;
using AudioClipAsset = std::shared_ptr<Engine::AudioClip>;

} // namespace Korvane::Crellune::Logic
