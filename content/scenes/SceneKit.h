// SceneKit: small building blocks the logo and album scenes share: sorting layers, a camera, a
// camera canvas scaled for the 1280 x 800 reference layout, UI elements, images, buttons, and
// sprites drawn from the content's SVG files (cached per process) or from SVG text.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

namespace Korvane::Engine {
class AudioClip;
class Camera;
class GameObject;
class Transform;
namespace UI {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace UI
} // namespace Korvane::Engine

namespace Korvane::Crellune::Logic::SceneKit {

using Engine::Color;
using Engine::Vector2;
using SpritePtr = std::shared_ptr<Engine::Sprite>;

inline constexpr float kReferenceWidth = 1280, kReferenceHeight = 800;
inline const Color kInk{0.176f, 0.192f, 0.259f, 1};
// The white of the panels the drawing shows through a little.
inline const Color kPanel{1, 1, 1, 0.96f};

// The sorting layers of every scene, bottom to top: Default, Outline, UI, Cursor (and the
// drawing layer "MiddleCamera"); defined once, in that order, by whichever scene comes first.
int SortingLayerId(const std::string& name);
void DefineLayers();

Engine::Camera* MakeCamera(const Color& background);
// A screen canvas drawn by `camera`, authored for the reference size (height matched).
Engine::Transform* MakeCanvas(const std::string& name, Engine::Camera* camera,
                              const std::string& sortingLayer, int sortingOrder);

Engine::GameObject* UIObject(const std::string& name, Engine::Transform* parent, Vector2 anchorMin,
                             Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size);
Engine::UI::Image* AddImage(Engine::GameObject* o, const SpritePtr& sprite,
                            const Color& color = Color::white());
Engine::UI::Button* AddButton(Engine::GameObject* o, std::function<void()> onClick);
Engine::UI::Text* AddText(Engine::GameObject* o, const std::string& text, int fontSize, const Color& color);
// A soft drop shadow under a UI element.
void AddShadow(Engine::GameObject* o, float distance, float alpha);

// A content SVG (path below the content root) drawn into a square of `size` pixels; empty with one
// log line when it cannot be drawn.
Engine::Image ContentImage(const std::string& relative, int size);
// A sprite made once per content root under `key` (also its name unless `name` is given), from the
// image `draw` returns; null when that image is empty (the failure was logged by whoever drew it).
SpritePtr CachedSprite(const std::string& key, const std::function<Engine::Image()>& draw,
                       Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100, const std::string& name = "");
// ContentImage as a cached sprite, named `relative` unless `name` is given.
SpritePtr SvgSprite(const std::string& relative, int size, float pixelsPerUnit = 100,
                    const std::string& name = "");
// An icon, assets/icons/<name>.svg, as a cached sprite named `name`.
SpritePtr IconSprite(const std::string& name, int size = 128, float pixelsPerUnit = 200);
// SVG text drawn into a square of `size` pixels, cached under `key`.
SpritePtr SvgTextSprite(const std::string& key, const std::string& svg, int size,
                        Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
// The usual up-left arrow pointer, its tip the pivot.
SpritePtr ArrowCursorSprite();
// The arrow pointer as a scene object that follows the mouse, above everything.
void AddPointerCursor();

// The manager factory every scene carries: it makes the surviving managers that are still
// missing (the shared audio sources "AudioSources").
void AddManagerFactory();
// A sound of the content (cached per process); null with one log line when it cannot be read.
std::shared_ptr<Engine::AudioClip> Sound(const std::string& relative);
// Plays a sound once on the surviving audio sources; nothing without them or the sound.
void PlayUISound(const std::shared_ptr<Engine::AudioClip>& clip);

} // namespace Korvane::Crellune::Logic::SceneKit
