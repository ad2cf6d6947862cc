/*
 * Builds the left-hand tool bar: a grid of tools, a column of line thicknesses, and the templates
 * for strokes and stamps. Scene objects are made anew on each call, while sprites, sounds, the
 * selection animation and the templates are kept and reused. MakeTool wires a button to the hub,
 * MakeColourTool adds the palette as contents, and BuildToolBar then sets what differs from tool
 * to tool. The result hands back the first tool, the default thickness, the thickness images and
 * the two drawing templates.
 */
#include "content/scenes/ToolBar.h"

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/SceneKit.h"
#include "content/scenes/Scenes.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SvgDocument.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "game/drawing/ThicknessSize.h"
#include "game/drawing/Tool.h"
#include "game/drawing/ToolScriptContent.h"
#include "game/features/LineScript.h"
#include "game/features/PaintScriptLine.h"
#include "game/shell/UIScriptEvents.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;
using SceneKit::AddImage;
using SceneKit::CachedSprite;
using SceneKit::ContentImage;
using SceneKit::IconSprite;
using SceneKit::kInk;
using SceneKit::kPanel;
using SceneKit::SvgSprite;
using SceneKit::SvgTextSprite;
using SceneKit::UIObject;
using UI::RectTransform;

namespace {

// ---------------------------------------------------------------- authored values

struct Paint {
    // Names the template and is part of its cache key and of the tinted icon's, so it must be
    // unique within the table.
    const char* name;
    Color color;
};
// The twelve colours every colour tool shares, in the same order.
const Paint kPalette[] = {
    {"Red", {0.929f, 0.192f, 0.231f, 1}},    {"Orange", {0.992f, 0.553f, 0.153f, 1}},
    {"Yellow", {1.000f, 0.851f, 0.239f, 1}}, {"Lime", {0.620f, 0.839f, 0.263f, 1}},
    {"Green", {0.169f, 0.651f, 0.365f, 1}},  {"Sky", {0.376f, 0.784f, 0.957f, 1}},
    {"Blue", {0.196f, 0.404f, 0.851f, 1}},   {"Purple", {0.549f, 0.361f, 0.847f, 1}},
    {"Pink", {0.976f, 0.545f, 0.733f, 1}},   {"Brown", {0.588f, 0.392f, 0.235f, 1}},
    {"Peach", {1.000f, 0.800f, 0.643f, 1}},  {"Charcoal", {0.255f, 0.275f, 0.322f, 1}},
};

// The rainbow marker's gradients: a stroke runs through all of a gradient's colours.
struct Blend {
    const char* name;
    // The order counts twice: top to bottom on the button, start to end along the stroke's
    // gradient.
    std::vector<Color> colors;
};
const Blend kBlends[] = {
    {"Rainbow",
     {{0.929f, 0.192f, 0.231f, 1},
      {0.992f, 0.553f, 0.153f, 1},
      {1.000f, 0.851f, 0.239f, 1},
      {0.169f, 0.651f, 0.365f, 1},
      {0.196f, 0.404f, 0.851f, 1},
      {0.549f, 0.361f, 0.847f, 1}}},
    {"Sunset",
     {{1.000f, 0.851f, 0.239f, 1},
      {0.992f, 0.553f, 0.153f, 1},
      {0.976f, 0.545f, 0.733f, 1},
      {0.549f, 0.361f, 0.847f, 1}}},
    {"Ocean", {{0.620f, 0.839f, 0.263f, 1}, {0.376f, 0.784f, 0.957f, 1}, {0.196f, 0.404f, 0.851f, 1}}},
    {"Candy", {{0.976f, 0.545f, 0.733f, 1}, {0.549f, 0.361f, 0.847f, 1}, {0.376f, 0.784f, 0.957f, 1}}},
    {"Fire", {{1.000f, 0.851f, 0.239f, 1}, {0.992f, 0.553f, 0.153f, 1}, {0.929f, 0.192f, 0.231f, 1}}},
    {"Forest", {{0.620f, 0.839f, 0.263f, 1}, {0.169f, 0.651f, 0.365f, 1}, {0.588f, 0.392f, 0.235f, 1}}},
};

// Each name is at once the file name under assets/stamps, the template's name and part of its key.
const char* const kStickers[] = {"star",   "heart",   "flower",  "sun",   "cat",       "fish",  "car",
                                 "rocket", "rainbow", "balloon", "crown", "butterfly", "smiley"};

// Line thicknesses (world units, before the tool's factor) and the diameters of their dots.
const float kThicknessValues[] = {0.025f, 0.05f, 0.1f, 0.2f, 0.3f};
// Runs parallel to kThicknessValues, whose length drives the loop that reads both, so a value
// added there needs a diameter here. Beyond 64 a dot would be cut off by its square.
const int kDotDiameters[] = {14, 22, 32, 44, 56};
// An index into both tables: 2 selects thickness 0.1 with the 32-pixel dot.
constexpr int kDefaultThickness = 2;

// Two tool columns need 64 + 8 + 64 plus 8 of padding on either side, 152 units in all.
constexpr float kToolCell = 64, kToolGap = 8, kThicknessCell = 54, kThicknessGap = 4, kPad = 8;

// ---------------------------------------------------------------- assets (cached per process)

// A tool icon with its colour mask tinted and laid over it (straight alpha, "over").
SpriteAsset TintedIconSprite(const std::string& icon, const Color& color, const std::string& colorName) {
    // The key holds the colour's name and not its components, so another colour under the same
    // name would get the sprite already cached.
    return CachedSprite(
        icon + "/" + colorName,
        [&] {
            Image base = ContentImage("assets/icons/" + icon + ".svg", 128);
            Image mask = ContentImage("assets/icons/" + icon + "-tint.svg", 128);
            // When the mask is missing or differs in size, the icon is returned untinted. An empty
            // base is returned as it is, which makes the sprite null.
            if (!base.Empty() && mask.Width() == base.Width() && mask.Height() == base.Height()) {
                Color32 tint = ToColor32(color);
                for (size_t i = 0; i < base.Pixels().size(); ++i) {
                    Color32& dst = base.Pixels()[i];
                    // Only the mask's alpha is read: it says how strongly the tint covers the
                    // pixel, and the mask's own colours do not matter.
                    float sa = mask.Pixels()[i].a / 255.0f, da = dst.a / 255.0f;
                    float oa = sa + da * (1 - sa);
                    // Where both layers are fully transparent the division in mix would be by
                    // zero, so the pixel is left alone.
                    if (oa <= 0) continue;
                    auto mix = [&](uint8_t s, uint8_t d) {
                        // Dividing by the resulting alpha keeps the colour unpremultiplied. Tint
                        // 200 over 100 with both alphas at 0.5 gives oa = 0.75 and (100 + 25) /
                        // 0.75 = 166.7, stored as 167; adding 0.5 turns the cast's truncation into
                        // rounding.
                        return static_cast<uint8_t>((s * sa + d * da * (1 - sa)) / oa + 0.5f);
                    };
                    dst = {mix(tint.r, dst.r), mix(tint.g, dst.g), mix(tint.b, dst.b),
                           static_cast<uint8_t>(oa * 255 + 0.5f)};
                }
            }
            return base;
        },
        {0.5f, 0.5f}, 200);
}

// A thickness choice: a white dot in a 64-pixel square (tinted in code).
SpriteAsset DotSprite(int diameter) {
    // snprintf cuts off what does not fit, so longer markup needs a larger buffer. The radius is a
    // whole-number half: 14 gives 7, and an odd diameter would come out one smaller.
    char svg[256];
    std::snprintf(
        svg, sizeof svg,
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)svg"
        R"svg(<circle cx="32" cy="32" r="%d" fill="#ffffff"/></svg>)svg",
        diameter / 2);
    return SvgTextSprite("#dot" + std::to_string(diameter), svg, 64, {0.5f, 0.5f}, 200);
}

std::string Hex(const Color& c) {
    // Room for "#", six digits and the terminator. Alpha is dropped, so a translucent colour would
    // show as opaque in the markup.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", ToColor32(c).r, ToColor32(c).g, ToColor32(c).b);
    return text;
}

// A gradient's button: a round dab with a stripe of each of its colours.
SpriteAsset BlendSprite(const Blend& blend) {
    std::string svg =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">)svg"
        R"svg(<defs><clipPath id="dab"><circle cx="64" cy="64" r="50"/></clipPath></defs><g clip-path="url(#dab)">)svg";
    // The dab covers y = 14 to 114, a height of 100 shared equally. Three colours give stripes of
    // 33.33 starting at 14, 47.33 and 80.67.
    const float band = 100.0f / static_cast<float>(blend.colors.size());
    for (size_t i = 0; i < blend.colors.size(); ++i) {
        char rect[160];
        // The extra 0.5 of height makes a stripe reach under the next one, so no thin gap shows
        // between their smoothed edges. The last one's excess falls outside the clip circle.
        std::snprintf(rect, sizeof rect,
                      R"svg(<rect x="0" y="%.2f" width="128" height="%.2f" fill="%s"/>)svg",
                      14 + band * static_cast<float>(i), band + 0.5f, Hex(blend.colors[i]).c_str());
        svg += rect;
    }
    // The outline is drawn after the clipped group closes, so the full width of its stroke
    // survives. Its colour is kInk written as hex.
    svg +=
        R"svg(</g><circle cx="64" cy="64" r="50" fill="none" stroke="#2d3142" stroke-width="6"/></svg>)svg";
    return SvgTextSprite(std::string("#blend-") + blend.name, svg, 128, {0.5f, 0.5f}, 200);
}

SpriteAsset TextureSprite(const std::string& name, int size) {
    // At 100 pixels per unit, the crayon's 64-pixel texture measures 0.64 world units and the
    // pencil's 32-pixel one 0.32.
    return SvgSprite("assets/textures/" + name + ".svg", size, 100, name);
}

SpriteAsset StickerSprite(const std::string& name) {
    // 1.2 world units across.
    return SvgSprite("assets/stamps/" + name + ".svg", 160, 133.3f, name);
}

// A sound that cannot be loaded stays null (and is named once) for every tool that plays it.
AudioClipAsset Clip(const std::string& relative) {
    static std::map<std::string, AudioClipAsset> cache;
    // Keyed by the full path, so after a change of content root the same relative name is loaded
    // again.
    const std::string path = ContentPath(relative);
    // find() tells a stored null, a load that failed earlier, from a path not tried yet; testing
    // the pointer alone would load a broken file again for each request.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    return cache[path] = AudioClip::Load(path);
}

std::shared_ptr<AnimatorController> SelectionController() {
    static const auto controller = [] {
        auto normal = std::make_shared<AnimationClip>("Normal");
        // The empty path addresses the animated object itself. This single key is needed so that
        // returning from "Selected" puts the scale back to 1.
        normal->AnimateScale("", {{0, Vector3::one()}});
        auto selected = std::make_shared<AnimationClip>("Selected");
        // The scale overshoots to 1.22 at 0.08 seconds and settles at 1.15 by 0.16, where it
        // remains while selected.
        selected->AnimateScale("",
                               {{0, Vector3::one()}, {0.08f, {1.22f, 1.22f, 1}}, {0.16f, {1.15f, 1.15f, 1}}});
        auto c = std::make_shared<AnimatorController>("Selection");
        // A Bool and not a trigger: both transitions read it, so the look follows the flag for as
        // long as it is set.
        c->AddParameter("RunScale", AnimatorControllerParameterType::Bool);
        c->AddState("Normal", normal);
        c->AddState("Selected", selected);
        c->AddTransition("Normal", "Selected").When(AnimatorConditionMode::If, "RunScale");
        c->AddTransition("Selected", "Normal").When(AnimatorConditionMode::IfNot, "RunScale");
        return c;
    }();
    return controller;
}

// ---------------------------------------------------------------- building blocks

UI::GridLayoutGroup* AddGrid(GameObject* o, float cell, float gap, int columns) {
    auto* grid = o->AddComponent<UI::GridLayoutGroup>();
    grid->cellSize = {cell, cell};
    grid->spacing = {gap, gap};
    grid->constraint = UI::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = columns;
    grid->childAlignment = UI::TextAnchor::UpperCenter;
    grid->padding = {kPad, kPad, kPad, kPad};
    return grid;
}

// Templates live as long as the engine: each is made once per engine (under `key`) and found again
// by its handle on every later visit of the scene.
template <class Make> GameObject* OncePerEngine(const std::string& key, Make make) {
    // A static inside a template exists once per type of Make. The colour tools all pass the same
    // lambda, hence the tool name in their keys; LineTemplate and StampTemplate are plain
    // functions of one type and also share a map, so "#line" and "#stamp" must differ.
    static std::map<std::string, Ref<GameObject>> made;
    Ref<GameObject>& t = made[key];
    // A new key starts with an empty reference, so make runs on the first request. Later requests
    // skip it, and with it any changed arguments its lambda captured.
    if (!t) t = make();
    return t.Get();
}

// A content template: a picture with the selection look and a drop shadow.
GameObject* ContentTemplate(const std::string& name, const SpriteAsset& picture) {
    GameObject* t = GameObject::CreateTemplate(name);
    auto* rect = t->AddComponent<RectTransform>();
    // Matches the sliderContentsCellSize that MakeTool sets; change the two together.
    rect->SetSizeDelta({96, 96});
    AddImage(t, picture);
    t->AddComponent<UI::Button>();
    auto* shadow = t->AddComponent<UI::Shadow>();
    shadow->effectColor = {0, 0, 0, 0.22f};
    shadow->effectDistance = {3, -3};
    t->AddComponent<Animator>()->runtimeAnimatorController = SelectionController();
    t->AddComponent<ToolScriptContent>();
    return t;
}

Tool* MakeTool(const std::string& name, Transform* grid, const SpriteAsset& icon, Ref<UIScriptEvents> hub,
               ToolFeature feature) {
    // The zero position is only a start, since the parent's grid layout places the children in the
    // order they are made.
    GameObject* o = UIObject(name, grid, {0, 1}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {kToolCell, kToolCell});
    AddImage(o, icon);
    o->AddComponent<Animator>()->runtimeAnimatorController = SelectionController();
    Tool* tool = o->AddComponent<Tool>();
    // The click handler keeps this reference instead of the bare pointer. It is taken before the
    // button exists so that the lambda can capture it by value.
    Ref<Tool> self = tool;
    o->AddComponent<UI::Button>()->onClick.AddPersistentListener([hub, self] {
        if (hub) hub->ToolClickEvent(self.Get());
    });
    tool->feature = feature;
    // From here on these are common defaults; callers change the returned tool where it differs.
    tool->contentRotation = 0;
    tool->cursorRotation = 0;
    tool->sliderContentsCellSize = {96, 96};
    tool->sliderContentsSpacing = {14, 8};
    return tool;
}

// A tool whose contents are the twelve colours, each shown as the tool's icon in that colour,
// optionally with a stroke texture.
Tool* MakeColourTool(const std::string& name, const std::string& icon, Transform* grid,
                     Ref<UIScriptEvents> hub, ToolFeature feature, const SpriteAsset& texture = nullptr) {
    // The tool's own button shows the first palette colour and shares its cached sprite with the
    // first content, as both ask for the same key.
    Tool* tool =
        MakeTool(name, grid, TintedIconSprite(icon, kPalette[0].color, kPalette[0].name), hub, feature);
    for (const Paint& paint : kPalette) {
        // The tool name keeps the keys apart: "Crayon/Red" and "Marker/Red" are two templates with
        // different icons and textures. The lambda may capture by reference because it runs, if at
        // all, before this call returns.
        GameObject* t = OncePerEngine(name + "/" + paint.name, [&] {
            GameObject* made = ContentTemplate(paint.name, TintedIconSprite(icon, paint.color, paint.name));
            auto* content = made->GetComponent<ToolScriptContent>();
            content->gradientColor = Gradient::Solid(paint.color);
            content->sprite = texture;
            return made;
        });
        // Done on every build, outside the lambda: the Tool is new each time, while the templates
        // remain from earlier ones.
        tool->contents.emplace_back(t->transform());
    }
    return tool;
}

Gradient BlendGradient(const Blend& blend) {
    std::vector<GradientColorKey> keys;
    const size_t n = blend.colors.size();
    // Spreads the colours evenly from 0 to 1: three colours lie at 0, 0.5 and 1, six at steps of
    // 0.2. A single colour is put at 0, which avoids dividing by n - 1 = 0.
    for (size_t i = 0; i < n; ++i)
        keys.push_back({blend.colors[i], n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f});
    Gradient g;
    // The alpha keys hold full opacity from start to end, so the colours' own alpha is not carried
    // over here.
    g.SetKeys(keys, {{1, 0}, {1, 1}});
    return g;
}

int DrawingLayer() {
    const int layer = LayerMask::NameToLayer("MiddleCamera");
    // A negative index means that no layer has this name; the templates then go on layer 0.
    return layer >= 0 ? layer : 0;
}

// The paint drip: a short two-point line, round ends unless the tool says otherwise.
GameObject* PaintLineTemplate() {
    GameObject* t = GameObject::CreateTemplate("PaintLine");
    t->layer = DrawingLayer();
    t->AddComponent<RectTransform>();
    auto* renderer = t->AddComponent<LineRenderer>();
    renderer->numCapVertices = 6;
    auto* paint = t->AddComponent<PaintScriptLine>();
    // The script is given its renderer here, so both must be on the same template.
    paint->lineRenderer = renderer;
    return t;
}

// A stroke: world-space points, round ends and corners (a repeated-texture tool squares the ends).
GameObject* LineTemplate() {
    GameObject* t = GameObject::CreateTemplate("Line");
    t->layer = DrawingLayer();
    t->AddComponent<RectTransform>();
    auto* renderer = t->AddComponent<LineRenderer>();
    renderer->numCapVertices = 8;
    renderer->numCornerVertices = 4;
    // The points do not move with the object's transform, so a stroke stays where it was drawn.
    renderer->useWorldSpace = true;
    auto* line = t->AddComponent<LineScript>();
    // The drip template is made along with the stroke's and needs no key: OncePerEngine guards
    // this whole function under "#line".
    line->paintLineTemplate = PaintLineTemplate();
    return t;
}

GameObject* StampTemplate() {
    GameObject* t = GameObject::CreateTemplate("Stamp");
    t->layer = DrawingLayer();
    t->AddComponent<RectTransform>();
    // The renderer is left without a sprite; the template supplies just the object, its layer and
    // the component.
    t->AddComponent<SpriteRenderer>();
    return t;
}

} // namespace

ToolBarContent BuildToolBar(Transform* canvas, Ref<UIScriptEvents> hub) {
    ToolBarContent out;
    // Anchored to the left edge from bottom to top: the width is fixed, and the size's 0 in height
    // means exactly as tall as the canvas.
    GameObject* bar = UIObject("ToolBar", canvas, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {kToolBarWidth, 0});
    AddImage(bar, nullptr, kPanel);

    // Tools, two to a row from the top.
    GameObject* tools = UIObject("Tools", bar->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0},
                                 {0, 5 * (kToolCell + kToolGap) + 2 * kPad});
    // Nine tools in two columns fill five rows, so the panel is 5 * 72 + 16 = 376 units high. A
    // tenth tool still fits; an eleventh needs the row count above raised.
    AddGrid(tools, kToolCell, kToolGap, 2);
    Transform* grid = tools->transform();

    // The order of these calls is the order in the grid, left to right and then down.
    Tool* bucket = MakeColourTool("FillBucket", "icon-fill-bucket", grid, hub, ToolFeature::Fill);
    bucket->audioClip = Clip("assets/sounds/fill.wav");
    Tool* brush = MakeColourTool("FillBrush", "icon-fill-brush", grid, hub, ToolFeature::Fill);
    brush->audioClip = bucket->audioClip;

    // One material per build, shared by the marker, the paint brush and the rainbow marker, so a
    // change to it shows in all three.
    auto plain = Material::Create(Shader::Find("Sprites/Default"));
    plain->name = "Stroke";

    Tool* crayon =
        MakeColourTool("Crayon", "icon-crayon", grid, hub, ToolFeature::Line, TextureSprite("crayon", 64));
    crayon->repeatedTexture = true;
    // Squares the stroke's ends for the tiled texture. The pencil, also tiled, keeps the default
    // for this setting.
    crayon->roundedEdges = false;
    crayon->lineTextureMode = LineTextureMode::Tile;
    // Multiplies the chosen thickness: the default 0.1 becomes 0.12 world units here, 0.05 for the
    // pencil and 0.14 for the paint brush.
    crayon->lineThicknessFactor = 1.2f;

    Tool* marker = MakeColourTool("Marker", "icon-marker", grid, hub, ToolFeature::Line);
    marker->drawMaterial = plain;

    Tool* pencil =
        MakeColourTool("Pencil", "icon-pencil", grid, hub, ToolFeature::Line, TextureSprite("pencil", 32));
    pencil->repeatedTexture = true;
    pencil->lineTextureMode = LineTextureMode::Tile;
    pencil->lineThicknessFactor = 0.5f;

    Tool* paintBrush = MakeColourTool("PaintBrush", "icon-paintbrush", grid, hub, ToolFeature::Line);
    paintBrush->drawMaterial = plain;
    // The one tool here that asks for paint drips, the short lines made from the stroke template's
    // paintLineTemplate.
    paintBrush->createPaintLines = true;
    paintBrush->lineThicknessFactor = 1.4f;

    Tool* rainbow =
        MakeTool("RainbowMarker", grid, IconSprite("icon-rainbow-marker"), hub, ToolFeature::Line);
    rainbow->drawMaterial = plain;
    rainbow->lineThicknessFactor = 1.2f;
    for (const Blend& blend : kBlends) {
        // Built by hand instead of through MakeColourTool because its contents come from kBlends
        // and carry a gradient of several colours.
        GameObject* t = OncePerEngine(std::string("RainbowMarker/") + blend.name, [&] {
            GameObject* made = ContentTemplate(blend.name, BlendSprite(blend));
            made->GetComponent<ToolScriptContent>()->gradientColor = BlendGradient(blend);
            return made;
        });
        rainbow->contents.emplace_back(t->transform());
    }

    Tool* stamp = MakeTool("Stamp", grid, IconSprite("icon-stamp"), hub, ToolFeature::Stamp);
    stamp->audioClip = Clip("assets/sounds/stamp.wav");
    stamp->useAsCursor = true;
    for (const char* name : kStickers) {
        GameObject* t = OncePerEngine(std::string("Stamp/") + name, [&] {
            GameObject* made = ContentTemplate(name, StickerSprite(name));
            auto* content = made->GetComponent<ToolScriptContent>();
            // Stickers turn colouring off, yet still get a solid ink gradient, so the field is
            // filled as it is for the other tools' contents.
            content->applyColor = false;
            content->gradientColor = Gradient::Solid(kInk);
            return made;
        });
        stamp->contents.emplace_back(t->transform());
    }

    // Gets no contents: it is the only tool in the bar that offers nothing to choose from.
    Tool* hand = MakeTool("Hand", grid, IconSprite("icon-hand"), hub, ToolFeature::Hand);
    hand->useAsCursor = true;

    // Thicknesses, one column at the bottom, thinnest on top.
    const int count = static_cast<int>(std::size(kThicknessValues));
    // Anchored to the bar's bottom, with a height of 5 * 58 + 16 = 306 that follows the number of
    // values. The tools' panel hangs from the top, so the two meet if the bar is shorter than 376
    // + 306 = 682 units.
    GameObject* sizes = UIObject("Thicknesses", bar->transform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 0},
                                 {0, count * (kThicknessCell + kThicknessGap) + 2 * kPad});
    AddGrid(sizes, kThicknessCell, kThicknessGap, 1);
    for (int i = 0; i < count; ++i) {
        GameObject* t = UIObject("Thickness-" + std::to_string(i + 1), sizes->transform(), {0, 1}, {0, 1},
                                 {0.5f, 0.5f}, {0, 0}, {kThicknessCell, kThicknessCell});
        // The dot is white so that the image colour alone decides its look. The images are stored
        // in the order of kThicknessValues.
        out.thicknessImages.emplace_back(AddImage(t, DotSprite(kDotDiameters[i]), kInk));
        ThicknessSize* size = t->AddComponent<ThicknessSize>();
        size->value = kThicknessValues[i];
        // Declared inside the loop, so each button's handler captures its own thickness and not
        // the last one.
        Ref<ThicknessSize> self = size;
        t->AddComponent<UI::Button>()->onClick.AddPersistentListener([hub, self] {
            if (hub) hub->ThicknessSizeEvent(self.Get());
        });
        if (i == kDefaultThickness) out.defaultThickness = size;
    }

    // The bucket is the tool at the top left, so the initial choice matches the first cell of the
    // grid.
    out.firstTool = bucket;
    out.lineTemplate = OncePerEngine("#line", LineTemplate);
    out.stampTemplate = OncePerEngine("#stamp", StampTemplate);
    return out;
}

} // namespace Korvane::Crellune::Logic
