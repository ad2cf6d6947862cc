/*
 * Gathers independent helpers that can be called in any order. Tag searches and child switching
 * work on the live scene, the layout functions convert between rectangles, offsets and screen
 * positions, and the colour parser turns text into channels. Parsing errors travel as exceptions
 * from ParseFloatField and stop in StringRGBAToColor, so callers see a colour and not a throw for
 * malformed text. The random generator is the one thing kept between calls.
 */
#include "game/utility/CommonScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>
#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::Crellune::Utility {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;

int CommonScript::TrueFalseBoolToZeroOne(bool value) { return value ? 1 : 0; }

bool CommonScript::ZeroOneToTrueFalseBool(int value) { return value == 1; }

int CommonScript::ShapeStarsNumberEnumToIntNumber(StarsNumber starsNumber) {
    switch (starsNumber) {
    case StarsNumber::ZERO: return 0;
    case StarsNumber::ONE: return 1;
    case StarsNumber::TWO: return 2;
    case StarsNumber::THREE: return 3;
    }
    // Reached only by a value cast from outside the enumeration. Leaving out a default lets
    // compilers warn when a new enumerator has no case.
    return -1;
}

CommonScript::StarsNumber CommonScript::IntNumberToShapeStarsNumberEnum(int starsNumber) {
    switch (starsNumber) {
    case 1: return StarsNumber::ONE;
    case 2: return StarsNumber::TWO;
    case 3: return StarsNumber::THREE;
    default: return StarsNumber::ZERO;
    }
}

void CommonScript::SetSize(Engine::UI::RectTransform* trans, Vector2 newSize) {
    if (!trans) return;
    // The size change is split between the two corners in proportion to the pivot. Growing a width
    // from 100 to 160 with pivot.x 0.25 gives a delta of 60: the left offset moves by -15 and the
    // right by +45, so the pivot stays put.
    const Vector2 delta = newSize - trans->rect().size();
    const Vector2 pivot = trans->pivot();
    trans->SetOffsetMin(trans->offsetMin() - Vector2{delta.x * pivot.x, delta.y * pivot.y});
    trans->SetOffsetMax(trans->offsetMax() + Vector2{delta.x * (1 - pivot.x), delta.y * (1 - pivot.y)});
}

// The world position is taken directly as pixels, with no camera conversion, and only y is
// flipped: on a screen 800 high, a y of 300 becomes 500. Rotation does not affect the returned
// size.
Engine::Rect CommonScript::LayoutRectToScreenSpace(Engine::UI::RectTransform* transform) {
    if (!transform) return {};
    const Vector2 layout = transform->rect().size();
    const Engine::Vector3 scale = transform->transform()->lossyScale();
    const Engine::Vector3 position = transform->transform()->position();
    return {position.x, static_cast<float>(Engine::Screen::height()) - position.y, layout.x * scale.x,
            layout.y * scale.y};
}

// Compares character codes, so upper case sorts before lower case in ASCII names. Both pointers
// must be non-null.
int CommonScript::CompareSceneObjects(const GameObject* a, const GameObject* b) {
    return a->name.compare(b->name);
}

std::vector<GameObject*> CommonScript::FindSceneObjectsOfTag(const std::string& tag) {
    std::vector<GameObject*> found = GameObject::FindGameObjectsWithTag(tag);
    // std::sort is not stable, so objects with equal names may come out in any order relative to
    // each other.
    std::sort(found.begin(), found.end(),
              [](const GameObject* a, const GameObject* b) { return CompareSceneObjects(a, b) < 0; });
    return found;
}

GameObject* CommonScript::FindChildByTag(GameObject* theParent, const std::string& childTag) {
    if (childTag.empty() || !theParent) return nullptr;
    for (Engine::Transform* child : theParent->transform()->Children())
        if (child->gameObject()->tag == childTag) return child->gameObject();
    return nullptr;
}

std::vector<GameObject*> CommonScript::FindChildrenByTag(GameObject* theParent, const std::string& childTag) {
    std::vector<GameObject*> found;
    if (childTag.empty() || !theParent) return found;
    for (Engine::Transform* child : theParent->transform()->Children())
        if (child->gameObject()->tag == childTag) found.push_back(child->gameObject());
    return found;
}

namespace {
// Shared by the two public switches. It sets the flag on direct children only; the object itself
// and deeper descendants are not set here.
void SetChildrenActive(GameObject* object, bool active) {
    if (!object) return;
    // Copy first: a child's OnEnable / OnDisable may re-parent things.
    const std::vector<Engine::Transform*> children = object->transform()->Children();
    for (Engine::Transform* child : children) child->gameObject()->SetActive(active);
}

// A decimal number with optional surrounding blanks and sign, read with a point as the decimal
// separator whatever the locale.
float ParseFloatField(std::string_view field) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!field.empty() && blank(field.front())) field.remove_prefix(1);
    while (!field.empty() && blank(field.back())) field.remove_suffix(1);
    std::string_view digits = field;
    // from_chars accepts a leading minus but no plus, so one plus is removed by hand. A second
    // one, as in "++5", is still refused.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    float value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole field must be consumed: "1.5x" yields 1.5 but stops at the x and is refused. A
    // number too large for a float, such as "1e99", also fails here through the error code.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        throw std::invalid_argument("\"" + std::string(field) + "\" is not a number");
    // from_chars reads "nan" and "inf" too; a colour channel must be a finite number.
    if (!std::isfinite(value)) throw std::invalid_argument("\"" + std::string(field) + "\" is not a finite number");
    return value;
}
} // namespace

void CommonScript::EnableChildern(GameObject* object) { SetChildrenActive(object, true); }

void CommonScript::DisableChildern(GameObject* object) { SetChildrenActive(object, false); }

Color CommonScript::StringRGBAToColor(std::string_view rgba) {
    Color color{0, 0, 0, 0};
    if (rgba.empty()) return color;
    try {
        std::vector<std::string_view> fields;
        // Splits at each comma and keeps empty fields. "1,0,0," therefore gives four fields, and
        // the empty last one fails as a number, while "1,0,0,1," gives five and passes because the
        // fifth is not parsed. The views point into rgba, so nothing is copied.
        for (size_t start = 0;;) {
            const size_t comma = rgba.find(',', start);
            fields.push_back(rgba.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        if (fields.size() < 4)
            throw std::invalid_argument("\"" + std::string(rgba) + "\" has fewer than four comma-separated values");
        // Fields are parsed left to right, so the log names the first bad one. No range is
        // enforced: "255,0,0,1" gives a red of 255, not 1.
        const float r = ParseFloatField(fields[0]);
        const float g = ParseFloatField(fields[1]);
        const float b = ParseFloatField(fields[2]);
        const float a = ParseFloatField(fields[3]);
        // Assigned only once all four channels have parsed, so a partly read colour is never
        // returned.
        color = Color{r, g, b, a};
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("StringRGBAToColor: ") + error.what());
        return Color{0, 0, 0, 0};
    }
    return color;
}

std::string CommonScript::IntToString(int value) {
    return value <= 9 ? "0" + std::to_string(value) : std::to_string(value);
}

void CommonScript::PlayOneShotClipAt(const std::shared_ptr<Engine::AudioClip>& audioClip,
                                     const Engine::Vector3& postion, float volume) {
    // This test is for exactly 0; any other volume goes to the engine unchanged.
    if (volume == 0 || !audioClip) return;
    // The engine's one-shot: "one shot audio" at the position, linear roll-off, no loop, gone when
    // the clip has ended.
    Engine::AudioSource::PlayClipAtPoint(audioClip, postion, volume);
}

Color CommonScript::GetRandomColor() {
    // Seeded once, on the first call; later calls continue the same sequence, so colours differ
    // from call to call without reseeding.
    static std::mt19937 generator{std::random_device{}()};
    // Both bounds are inclusive, so the highest draw is 254, or about 0.996 after division, and
    // full white cannot come up. A draw of 51 gives 0.2.
    std::uniform_int_distribution<int> channel(0, 254);
    const int r = channel(generator);
    const int g = channel(generator);
    const int b = channel(generator);
    return Color{r / 255.0f, g / 255.0f, b / 255.0f, 255 / 255.0f};
}

} // namespace Korvane::Crellune::Utility
