/*
 * Reads SVG text, refuses documents that would cost too much to draw, and turns whole documents or
 * single elements into straight RGBA images through librsvg and cairo. The text passes through two
 * parsers: librsvg, which measures and draws, and GLib's markup parser, which fills a Structure
 * with the counts behind the limits and with child lists. Work on librsvg handles runs under one
 * shared, non-recursive lock, so a method that takes it must not be called while it is held. A
 * document keeps its bytes beside its handle because child lists and hidden elements need a fresh
 * parse.
 */
#include "engine/render/SvgDocument.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

namespace Korvane::Engine {

namespace {

// Largest raster side in pixels. At four bytes a pixel, a full square of this side takes 1 GiB.
// Checking against it also keeps the sizes well inside int.
constexpr int maxRasterSide = 16384;

// Also called by hand in ~SvgDocument, which holds its handle as a raw pointer.
struct HandleDeleter {
    void operator()(RsvgHandle* h) const {
        if (h) g_object_unref(h);
    }
};
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// The text is copied first because clearing the error frees it. Clearing also sets the caller's
// pointer to null, so a second g_clear_error on it does nothing.
std::string TakeMessage(GError*& error, const char* fallback) {
    std::string text = error ? error->message : fallback;
    g_clear_error(&error);
    return text;
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Callers hold LibraryLock, both here and when the returned handle is released.
Handle OpenHandle(std::string_view svg, std::string* error) {
    GError* gerror = nullptr;
    RsvgHandle* h =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), gsize(svg.size()), &gerror);
    if (!h) SetError(error, "broken SVG: " + TakeMessage(gerror, "unknown error"));
    g_clear_error(&gerror);
    return Handle(h);
}

// Surface of w x h pixels, fully transparent; null if cairo refuses the size.
Surface NewSurface(int w, int h) {
    // Cairo reports failure through an error surface rather than a null pointer, hence the status
    // check. The error surface is still released by `s`.
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return s;
}

// Cairo's premultiplied native-endian ARGB32 to straight RGBA; `clear` under zero alpha.
Image ToImage(cairo_surface_t* surface, Color32 clear) {
    // Finishes pending drawing before the pixel memory is read directly.
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    Image image(w, h);
    if (!data) return image;
    for (int y = 0; y < h; ++y) {
        // Rows are found by the stride, in bytes, which may be larger than four times the width.
        const uint32_t* src = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        Color32* dst = image.Row(y);
        for (int x = 0; x < w; ++x) {
            uint32_t v = src[x];
            uint32_t a = v >> 24;
            // A fully transparent pixel has no colour left to recover, and the division below
            // would be by zero.
            if (a == 0) {
                dst[x] = clear;
                continue;
            }
            // Undoes the premultiplication, rounding to nearest: a stored 64 under alpha 128
            // becomes (64 * 255 + 64) / 128 = 128. The minimum keeps a channel larger than its
            // alpha from wrapping around in uint8_t.
            auto un = [a](uint32_t c) { return uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
            dst[x] = {un((v >> 16) & 255), un((v >> 8) & 255), un(v & 255), uint8_t(a)};
        }
    }
    return image;
}

// The document structure, read with GLib's small XML parser (librsvg offers no DOM): the root's
// size attributes and the direct children of one element.
struct Structure {
    std::string parentId; // whose children to collect; empty = none
    bool parentFound = false;
    std::vector<SvgChild> children;
    bool rootSeen = false;
    std::string rootWidth, rootHeight, rootViewBox;
    bool hasWidth = false, hasHeight = false, hasViewBox = false;

    // Number of elements open around the current one; the root starts at 0.
    int depth = 0;
    int parentDepth = -1; // depth of the parent element while inside it
    // Ids met so far, so that a repeated id can be told from its first use.
    std::unordered_set<std::string> seenIds;

    // What the document asks of the renderer (SvgLimits).
    int elements = 0, maxDepth = 0, uses = 0, filterPrimitives = 0, effects = 0, layers = 0;
    int64_t pathPoints = 0;
    bool inStyle = false, styleSheetEffects = false, styleSheetLayers = false;
    // Elements by position in the document: each id's subtree (first use of the id), and each
    // <use> with the id it copies, to count what the copies draw.
    std::vector<std::pair<std::string, int>> open; // id (or empty) and position of each open element
    // First and last position of the subtree, both inclusive.
    std::unordered_map<std::string, std::pair<int, int>> subtrees;
    std::vector<std::pair<int, std::string>> useTargets;
};

// Whether an inline style sets one of `properties` (a whole property name, followed by ':').
bool StyleSets(std::string_view style, std::initializer_list<std::string_view> properties) {
    for (std::string_view property : properties)
        for (size_t at = style.find(property); at != std::string_view::npos;
             at = style.find(property, at + 1)) {
            // The name must begin the style or follow a space or semicolon, so "opacity" is not
            // found inside "fill-opacity".
            const bool starts =
                at == 0 || std::string_view(" \t\r\n;").find(style[at - 1]) != std::string_view::npos;
            size_t colon = style.find_first_not_of(" \t\r\n", at + property.size());
            if (starts && colon != std::string_view::npos && style[colon] == ':') return true;
        }
    return false;
}

// A filter or a mask in a presentation attribute or an inline style.
bool NamesEffect(std::string_view attr, std::string_view value) {
    // In an attribute only a url( reference counts, so filter="none" costs nothing. In an inline
    // style the property counts whatever its value.
    if (attr == "filter" || attr == "mask") return value.find("url(") != std::string_view::npos;
    return attr == "style" && StyleSets(value, {"filter", "mask"});
}

// Drawn as a layer of its own: a group opacity or a clip path (fill- and stroke-opacity are not).
bool MakesLayer(std::string_view attr, std::string_view value) {
    if (attr == "opacity" || attr == "clip-path") return true;
    return attr == "style" && StyleSets(value, {"opacity", "clip-path"});
}

// Numbers in path data or a points list, two to a point.
int64_t CountNumbers(std::string_view text) {
    // Signs, commas and command letters only separate numbers. "M10-5.5.5" counts as three, 10,
    // 5.5 and .5, because a second dot starts a new number.
    int64_t n = 0;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.')) {
            ++i;
            continue;
        }
        ++n;
        bool dot = false;
        while (i < text.size() &&
               (std::isdigit(static_cast<unsigned char>(text[i])) || (text[i] == '.' && !dot))) {
            dot = dot || text[i] == '.';
            ++i;
        }
        // The exponent belongs to the number before it; otherwise "1e-3" would count as two.
        if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
            ++i;
            if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
                ++i;
        }
    }
    return n;
}

// Called for each opening tag, before those of its children. It does the counting, notes the
// root's size attributes and collects the wanted children, while `depth` still describes the
// element itself and is raised only at the end.
void OnStartElement(GMarkupParseContext*, const gchar* name, const gchar** attrNames,
                    const gchar** attrValues, gpointer userData, GError**) {
    auto* s = static_cast<Structure*>(userData);
    std::string_view tag = name;
    // Drops a namespace prefix, so "svg:use" counts as "use".
    if (size_t colon = tag.rfind(':'); colon != std::string_view::npos) tag.remove_prefix(colon + 1);
    // Elements are numbered in the order they open, so a subtree is an unbroken range of
    // positions.
    const int position = s->elements++;
    s->maxDepth = std::max(s->maxDepth, s->depth + 1);
    if (tag == "use") ++s->uses;
    if (tag.size() > 2 && tag.substr(0, 2) == "fe") ++s->filterPrimitives;
    s->inStyle = tag == "style";
    const gchar* id = nullptr;
    bool effect = false, layer = false;
    for (int i = 0; attrNames[i]; ++i) {
        const std::string_view attr = attrNames[i];
        effect = effect || NamesEffect(attr, attrValues[i]);
        layer = layer || MakesLayer(attr, attrValues[i]);
        if (attr == "d" || attr == "points") s->pathPoints += CountNumbers(attrValues[i]) / 2;
        if (attr == "id") id = attrValues[i];
        // Only references within the document are recorded, without their '#'. The list stops at
        // kMaxUses + 1 entries, which bounds the later walk over it, while `uses` goes on counting
        // so that OverLimits can refuse the document.
        if (tag == "use" && (attr == "href" || attr == "xlink:href") && attrValues[i][0] == '#' &&
            s->useTargets.size() <= size_t(SvgLimits::kMaxUses))
            s->useTargets.push_back({position, attrValues[i] + 1});
        // `rootSeen` is set after this loop, so only the first element's attributes reach these
        // fields.
        if (!s->rootSeen && attr == "width") s->rootWidth = attrValues[i], s->hasWidth = true;
        if (!s->rootSeen && attr == "height") s->rootHeight = attrValues[i], s->hasHeight = true;
        if (!s->rootSeen && attr == "viewBox") s->rootViewBox = attrValues[i], s->hasViewBox = true;
    }
    s->rootSeen = true;
    if (effect) ++s->effects;
    // A filter or mask counts as a layer as well as an effect, but an element adds at most one to
    // each count.
    if (layer || effect) ++s->layers;
    const bool firstUse = id && s->seenIds.insert(id).second;
    // Only direct children match: with the parent at depth 1, elements at depth 2 are taken and
    // those at depth 3 passed over. The last field marks an id already used earlier in the
    // document.
    if (s->parentDepth >= 0 && s->depth == s->parentDepth + 1)
        s->children.push_back({name, id ? id : "", id && !firstUse});
    // Once `parentFound` is set it stays set, so later elements repeating the id contribute no
    // children.
    if (!s->parentFound && id && !s->parentId.empty() && s->parentId == id) {
        s->parentFound = true;
        s->parentDepth = s->depth;
    }
    // A repeated id is pushed as empty, which keeps OnEndElement from overwriting the subtree of
    // its first use.
    s->open.push_back({firstUse ? id : "", position});
    ++s->depth;
}

// A coarse search of stylesheet text that errs towards counting: the words match anywhere, so
// "fill-opacity" also sets the layer flag. OverLimits then treats every element as affected.
void OnText(GMarkupParseContext*, const gchar* text, gsize length, gpointer userData, GError**) {
    auto* s = static_cast<Structure*>(userData);
    if (!s->inStyle) return;
    const std::string_view css(text, length);
    if (css.find("filter") != std::string_view::npos || css.find("mask") != std::string_view::npos)
        s->styleSheetEffects = true;
    if (css.find("opacity") != std::string_view::npos || css.find("clip-path") != std::string_view::npos)
        s->styleSheetLayers = true;
}

void OnEndElement(GMarkupParseContext*, const gchar*, gpointer userData, GError**) {
    auto* s = static_cast<Structure*>(userData);
    s->inStyle = false;
    if (!s->open.empty()) {
        // The entry is moved out before the pop destroys it.
        auto [id, first] = std::move(s->open.back());
        s->open.pop_back();
        // Everything opened since this element lies inside it. An element at position 3 with two
        // descendants closes when `elements` is 6, which gives the range 3 to 5.
        if (!id.empty()) s->subtrees[id] = {first, s->elements - 1};
    }
    --s->depth;
    // After the decrement `depth` is that of the closing element, so a match means the parent
    // itself has ended and collecting stops.
    if (s->depth == s->parentDepth) s->parentDepth = -1;
}

// Runs the three callbacks over the text. `out` is added to, not reset, so it must be fresh apart
// from `parentId`. It makes no librsvg calls and therefore needs no lock.
bool ReadStructure(std::string_view svg, Structure& out, std::string* error) {
    GMarkupParser parser{};
    parser.start_element = OnStartElement;
    parser.end_element = OnEndElement;
    parser.text = OnText;
    GMarkupParseContext* ctx = g_markup_parse_context_new(&parser, GMarkupParseFlags(0), &out, nullptr);
    GError* gerror = nullptr;
    // The end call is what reports elements left open or an empty document; it is skipped when
    // parsing has already failed.
    bool ok = g_markup_parse_context_parse(ctx, svg.data(), gssize(svg.size()), &gerror) &&
              g_markup_parse_context_end_parse(ctx, &gerror);
    g_markup_parse_context_free(ctx);
    if (!ok) SetError(error, "cannot read the SVG structure: " + TakeMessage(gerror, "unknown error"));
    g_clear_error(&gerror);
    return ok;
}

// What is wrong with the root's size when neither an absolute size nor the viewBox gives one.
std::string SizeProblem(const Structure& s) {
    // Reads only the number at the front, so "12px" gives 12 and the unit is ignored.
    auto leadingNumber = [](const std::string& text, double& value) {
        return std::sscanf(text.c_str(), " %lf", &value) == 1;
    };
    std::vector<std::string> problems;
    // Each attribute present yields at most one complaint, tested in the order unreadable, not
    // positive, relative. A width of "100%" reads as 100, passes the first two tests and is
    // reported as relative.
    for (auto [present, attr, text] :
         {std::tuple{s.hasWidth, "width", &s.rootWidth}, std::tuple{s.hasHeight, "height", &s.rootHeight}}) {
        double v = 0;
        if (!present) continue;
        if (!leadingNumber(*text, v))
            problems.push_back(std::string(attr) + " \"" + *text + "\" is not a length");
        else if (!(v > 0))
            problems.push_back(std::string(attr) + " \"" + *text + "\" is " + (v == 0 ? "zero" : "negative"));
        else if (text->find('%') != std::string::npos)
            problems.push_back(std::string(attr) + " \"" + *text + "\" is relative, not an absolute size");
    }
    if (s.hasViewBox) {
        double x, y, w, h;
        // Each separator must match at least one space or comma, so both "0 0 300 150" and
        // "0,0,300,150" are read as four numbers.
        if (std::sscanf(s.rootViewBox.c_str(), " %lf%*[ ,]%lf%*[ ,]%lf%*[ ,]%lf", &x, &y, &w, &h) != 4)
            problems.push_back("viewBox \"" + s.rootViewBox + "\" is not four numbers");
        else if (!(w > 0 && h > 0))
            problems.push_back("viewBox \"" + s.rootViewBox + "\" has a zero or negative size");
    }
    if (problems.empty()) return "the SVG has neither an absolute size nor a viewBox";
    std::string text = "no usable size: ";
    for (size_t i = 0; i < problems.size(); ++i)
        text += (i ? "; " : "") + problems[i];
    return text;
}

// The document's own size in pixels: width/height if they are absolute, else the viewBox.
bool DocumentSize(RsvgHandle* h, double& width, double& height) {
    // Librsvg returns false here for sizes it cannot turn into pixels by themselves, such as
    // percentages.
    if (rsvg_handle_get_intrinsic_size_in_pixels(h, &width, &height) && width > 0 && height > 0 &&
        std::isfinite(width) && std::isfinite(height))
        return true;
    gboolean hasWidth, hasHeight, hasViewBox;
    RsvgLength w, hgt;
    RsvgRectangle viewBox;
    rsvg_handle_get_intrinsic_dimensions(h, &hasWidth, &w, &hasHeight, &hgt, &hasViewBox, &viewBox);
    // The viewBox units are taken as pixels: width="100%" with viewBox="0 0 300 150" gives 300 by
    // 150.
    if (hasViewBox && viewBox.width > 0 && viewBox.height > 0 && std::isfinite(viewBox.width) &&
        std::isfinite(viewBox.height)) {
        width = viewBox.width;
        height = viewBox.height;
        return true;
    }
    return false;
}

// Elements drawn for the element `id` with everything under it, the copies made by <use> counted;
// a reference cycle counts as too many.
int64_t DrawnUnder(const Structure& s, const std::string& id,
                   std::unordered_map<std::string, int64_t>& memo) {
    // Far above any int count, yet small enough that adding two such values cannot overflow
    // int64_t. The sums below are capped to it.
    constexpr int64_t tooMany = int64_t(1) << 40;
    // Each id is counted once and remembered. Without this, ids that each use the one before twice
    // would double the work at every step.
    auto known = memo.find(id);
    if (known != memo.end()) return known->second;
    auto subtree = s.subtrees.find(id);
    if (subtree == s.subtrees.end()) return 0;
    memo[id] = tooMany; // while being counted
    auto [first, last] = subtree->second;
    int64_t drawn = last - first + 1;
    // A subtree of 3 elements holding a <use> of a subtree of 5 counts 3 + 5 = 8. When a chain of
    // uses leads back to an id still being counted, the lookup above returns the provisional
    // `tooMany` and the recursion ends.
    for (const auto& [position, target] : s.useTargets)
        if (position >= first && position <= last)
            drawn = std::min(tooMany, drawn + DrawnUnder(s, target, memo));
    return memo[id] = drawn;
}

// Returns the first limit exceeded as a message, or an empty string when all are kept. The plain
// counts are tested first, so the recursion in DrawnUnder starts only on documents within the
// limits for elements, depth and uses.
std::string OverLimits(const Structure& s) {
    auto over = [](const char* what, int count, int limit) {
        return std::string("too costly to draw: ") + what + " " + std::to_string(count) + ", at most " +
               std::to_string(limit);
    };
    // A stylesheet may apply what it names to any element.
    const int effects = s.styleSheetEffects ? std::max(s.effects, s.elements) : s.effects;
    const int layers = s.styleSheetEffects || s.styleSheetLayers ? std::max(s.layers, s.elements) : s.layers;
    if (s.elements > SvgLimits::kMaxElements) return over("elements", s.elements, SvgLimits::kMaxElements);
    if (s.maxDepth > SvgLimits::kMaxDepth) return over("elements nested", s.maxDepth, SvgLimits::kMaxDepth);
    if (s.uses > SvgLimits::kMaxUses) return over("<use> elements", s.uses, SvgLimits::kMaxUses);
    std::unordered_map<std::string, int64_t> memo;
    // Starts from the elements as written and adds what each <use> copies. A <use> inside a copied
    // subtree counts by itself and again with each copy, so this is an upper estimate.
    int64_t drawn = s.elements;
    for (const auto& use : s.useTargets)
        drawn += DrawnUnder(s, use.second, memo);
    // The total can reach `tooMany`, which does not fit an int, so it is capped for the message.
    if (drawn > SvgLimits::kMaxElements)
        return over("elements drawn with the copies <use> makes", int(std::min<int64_t>(drawn, INT32_MAX)),
                    SvgLimits::kMaxElements);
    if (s.filterPrimitives > SvgLimits::kMaxFilterPrimitives)
        return over("filter primitives", s.filterPrimitives, SvgLimits::kMaxFilterPrimitives);
    if (effects > SvgLimits::kMaxEffects)
        return over("elements drawn through a filter or a mask", effects, SvgLimits::kMaxEffects);
    if (layers > SvgLimits::kMaxLayers)
        return over("elements drawn as a layer of their own (opacity, clip path, filter, mask)", layers,
                    SvgLimits::kMaxLayers);
    if (s.pathPoints > SvgLimits::kMaxPathPoints)
        return over("path points", int(std::min<int64_t>(s.pathPoints, INT32_MAX)),
                    SvgLimits::kMaxPathPoints);
    return "";
}

bool ValidScale(double scale, std::string* error) {
    // NaN fails the first comparison, infinity the second.
    if (scale > 0 && std::isfinite(scale)) return true;
    SetError(error, "invalid raster scale " + std::to_string(scale));
    return false;
}

} // namespace

// One mutex for all documents and the free functions. A function-local static is initialised on
// first use, even when several threads arrive together.
std::mutex& SvgDocument::LibraryLock() {
    static std::mutex lock;
    return lock;
}

SvgDocument::~SvgDocument() {
    // A document dropped by FromMemory before it got its handle is destroyed while that function
    // still holds the lock. Returning here avoids locking the same mutex twice, which would
    // deadlock.
    if (!handle) return;
    std::lock_guard guard(LibraryLock());
    HandleDeleter()(handle);
}

bool ReadFileBytes(const std::string& path, std::string& out, std::string* error) {
    namespace fs = std::filesystem;
    // With an error code, status reports failure through its result instead of throwing.
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) {
        SetError(error, path + ": no such file");
        return false;
    }
    if (fs::is_directory(status)) {
        SetError(error, path + ": is a directory, not a file");
        return false;
    }
    // Turns away pipes and devices before the open, since opening a pipe for reading can block
    // until something writes to it.
    if (!fs::is_regular_file(status)) {
        SetError(error, path + ": not a regular file");
        return false;
    }
    // C stdio: a read error is a return value here, never an exception.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        SetError(error, path + ": cannot be opened");
        return false;
    }
    // `out` keeps its old contents up to this point; after a read error it holds the part that was
    // read.
    out.clear();
    char buffer[1 << 14];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        out.append(buffer, n);
    // fread returns 0 both at the end and on an error, so the stream must be asked which it was
    // before it is closed.
    const bool failed = std::ferror(file);
    std::fclose(file);
    if (failed) SetError(error, path + ": cannot be read");
    return !failed;
}

// An empty result means the document may be drawn. It takes no lock, so it can be called with
// LibraryLock held, as FromMemory does.
std::string SvgOverLimits(std::string_view svg) {
    if (svg.size() > SvgLimits::kMaxBytes)
        return "too large: " + std::to_string(svg.size()) + " bytes, at most " +
               std::to_string(SvgLimits::kMaxBytes);
    Structure s;
    std::string problem;
    // What this reader cannot follow (entity declarations, say) is not drawn unread.
    if (!ReadStructure(svg, s, &problem)) return problem;
    return OverLimits(s);
}

std::shared_ptr<SvgDocument> SvgDocument::FromMemory(std::string_view svg, std::string* error) {
    // Oversized input is turned away before the lock and both parsers; SvgOverLimits returns its
    // size message without parsing.
    if (svg.size() > SvgLimits::kMaxBytes) {
        SetError(error, SvgOverLimits(svg));
        return nullptr;
    }
    // Declared before the handle, so on an early return the handle is released while the lock is
    // still held.
    std::lock_guard guard(LibraryLock());
    Handle h = OpenHandle(svg, error);
    if (!h) return nullptr;
    // The limits after the parser, whose message says best what is wrong with a broken file.
    if (std::string why = SvgOverLimits(svg); !why.empty()) {
        SetError(error, why);
        return nullptr;
    }
    std::shared_ptr<SvgDocument> doc(new SvgDocument());
    if (!DocumentSize(h.get(), doc->docWidth, doc->docHeight)) {
        // Read again only to explain the failure, since SvgOverLimits keeps its Structure to
        // itself.
        Structure s;
        SetError(error, ReadStructure(svg, s, nullptr)
                            ? SizeProblem(s)
                            : "the SVG has neither an absolute size nor a viewBox");
        return nullptr;
    }
    // The view belongs to the caller, so the text is copied for later parses.
    doc->bytes.assign(svg);
    // Ownership passes to the document as the last step; until then `h` releases the handle on
    // every way out.
    doc->handle = h.release();
    return doc;
}

std::shared_ptr<SvgDocument> SvgDocument::Load(const std::string& path, std::string* error) {
    std::string svg;
    if (!ReadFileBytes(path, svg, error)) return nullptr;
    // Collected separately so the path can be put in front. ReadFileBytes already names the path
    // in its own messages.
    std::string problem;
    auto doc = FromMemory(svg, &problem);
    if (!doc) SetError(error, path + ": " + problem);
    return doc;
}

RectInt SvgDocument::RasterSize(double scale) const {
    if (!(scale > 0) || !std::isfinite(scale)) return {};
    // Rounded up so nothing at the edge is cut; the tolerance keeps 100 x 2.0 at 200, not 201.
    double w = std::ceil(docWidth * scale - 1e-3), h = std::ceil(docHeight * scale - 1e-3);
    // Compared as doubles, before the conversion to int, because converting a value out of int's
    // range is undefined. An empty rect tells callers that the scale is unusable.
    if (w < 1 || h < 1 || w > maxRasterSide || h > maxRasterSide) return {};
    return {0, 0, int(w), int(h)};
}

// Works from the kept bytes and takes no lock. `out` is left alone on failure, and an empty parent
// id is never found.
bool SvgDocument::ChildrenOf(const std::string& parentId, std::vector<SvgChild>& out) const {
    Structure s;
    s.parentId = parentId;
    // The bytes were parsed once already; a second pass cannot fail differently.
    if (!ReadStructure(bytes, s, nullptr) || !s.parentFound) return false;
    out = std::move(s.children);
    return true;
}

// The viewport is the document's own size, so the result is in document pixels at scale 1. An
// unknown id and an element with no ink both give an empty rect.
Rect SvgDocument::ElementBounds(const std::string& id) const {
    std::lock_guard guard(LibraryLock());
    const std::string layer = "#" + id;
    const RsvgRectangle viewport{0, 0, docWidth, docHeight};
    RsvgRectangle ink{}, logical{};
    GError* gerror = nullptr;
    if (!rsvg_handle_get_geometry_for_layer(handle, layer.c_str(), &viewport, &ink, &logical, &gerror)) {
        g_clear_error(&gerror);
        return {};
    }
    // One NaN or infinite term makes the whole sum non-finite, so a single test covers all four
    // values.
    if (!(ink.width > 0 && ink.height > 0) || !std::isfinite(ink.x + ink.y + ink.width + ink.height))
        return {};
    return {float(ink.x), float(ink.y), float(ink.width), float(ink.height)};
}

// An empty image without a message means the element shows nothing; failures set `error`.
SvgElementRaster SvgDocument::RenderElement(const std::string& id, double scale, Color32 clear,
                                            std::string* error) const {
    SvgElementRaster out;
    if (!ValidScale(scale, error)) return out;
    const RectInt full = RasterSize(scale);
    if (full.Empty()) {
        SetError(error, "raster out of range at scale " + std::to_string(scale));
        return out;
    }
    // Ink boxes are loose (strokes, filters): pad by a pixel, clamp to the raster, trim after.
    const Rect ink = ElementBounds(id);
    if (ink.width <= 0 || ink.height <= 0) return out;
    // With ink.x = 10.25 and scale 2 the edge lies at 20.5, floors to 20 and is padded to 19.
    // Clamping happens in double, so the conversion to int stays in range.
    const int x0 = int(std::clamp(std::floor(ink.x * scale) - 1, 0.0, double(full.width)));
    const int y0 = int(std::clamp(std::floor(ink.y * scale) - 1, 0.0, double(full.height)));
    const int x1 = int(std::clamp(std::ceil(ink.xMax() * scale) + 1, 0.0, double(full.width)));
    const int y1 = int(std::clamp(std::ceil(ink.yMax() * scale) + 1, 0.0, double(full.height)));
    const RectInt box{x0, y0, x1 - x0, y1 - y0};
    // An element wholly outside the raster has both edges clamped to the same side, which leaves
    // nothing to draw.
    if (box.Empty()) return out;

    std::lock_guard guard(LibraryLock());
    Surface surface = NewSurface(box.width, box.height);
    if (!surface) {
        SetError(error, "no memory for a " + std::to_string(box.width) + "x" + std::to_string(box.height) +
                            " raster");
        return out;
    }
    Context cr(cairo_create(surface.get()));
    // Geometry is in document pixels; the raster scale goes into the cairo matrix.
    cairo_translate(cr.get(), -box.x, -box.y);
    // Cairo applies the later call to the coordinates first: a point at 10.25 is scaled to 20.5
    // and then shifted by box.x = 19 to 1.5. In the other order the offset would be scaled as
    // well.
    cairo_scale(cr.get(), scale, scale);
    const std::string layer = "#" + id;
    const RsvgRectangle viewport{0, 0, docWidth, docHeight};
    GError* gerror = nullptr;
    if (!rsvg_handle_render_layer(handle, cr.get(), layer.c_str(), &viewport, &gerror)) {
        SetError(error, TakeMessage(gerror, "rendering failed"));
        return out;
    }
    cr.reset();
    Image whole = ToImage(surface.get(), clear);
    const RectInt visible = whole.AlphaBounds();
    if (visible.Empty()) return out;
    // The image is moved when there is nothing to trim, which saves a copy.
    out.image =
        visible == RectInt{0, 0, whole.Width(), whole.Height()} ? std::move(whole) : whole.Crop(visible);
    // Position in the full raster at this scale: a box at 19 whose first visible column is 1 is
    // placed at 20.
    out.placement = {box.x + visible.x, box.y + visible.y, visible.width, visible.height};
    return out;
}

Image SvgDocument::RenderDocument(double scale, const std::vector<std::string>& hiddenIds,
                                  std::string* error) const {
    if (!ValidScale(scale, error)) return {};
    const RectInt full = RasterSize(scale);
    if (full.Empty()) {
        SetError(error, "raster out of range at scale " + std::to_string(scale));
        return {};
    }
    std::lock_guard guard(LibraryLock());
    // Hidden elements: a user stylesheet rule marked important wins over the content's own styles
    // (an inline display:inline, say). It goes on a handle of its own so this one stays whole.
    Handle own;
    RsvgHandle* h = handle;
    if (!hiddenIds.empty()) {
        // Parsed anew for each call that hides something. It is declared after the guard, so it is
        // released under the lock.
        own = OpenHandle(bytes, error);
        if (!own) return {};
        std::string css;
        for (const std::string& id : hiddenIds) {
            // Ids become CSS selectors: anything but a plain name is matched through an attribute.
            std::string quoted;
            // Escaping quotes and backslashes keeps an id from ending the selector string early:
            // a"b becomes a\"b.
            for (char c : id)
                quoted += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
            css += "[id=\"" + quoted + "\"] { display: none !important; }\n";
        }
        GError* gerror = nullptr;
        if (!rsvg_handle_set_stylesheet(own.get(), reinterpret_cast<const guint8*>(css.data()), css.size(),
                                        &gerror)) {
            SetError(error, "cannot hide elements: " + TakeMessage(gerror, "stylesheet refused"));
            return {};
        }
        h = own.get();
    }
    Surface surface = NewSurface(full.width, full.height);
    if (!surface) {
        SetError(error, "no memory for a " + std::to_string(full.width) + "x" + std::to_string(full.height) +
                            " raster");
        return {};
    }
    Context cr(cairo_create(surface.get()));
    // The viewport below stays in document pixels and this matrix enlarges it to fill the raster.
    cairo_scale(cr.get(), scale, scale);
    const RsvgRectangle viewport{0, 0, docWidth, docHeight};
    GError* gerror = nullptr;
    if (!rsvg_handle_render_document(h, cr.get(), &viewport, &gerror)) {
        SetError(error, "cannot render: " + TakeMessage(gerror, "rendering failed"));
        return {};
    }
    cr.reset();
    return ToImage(surface.get(), {0, 0, 0, 0});
}

// Draws straight to a given pixel size, with no SvgDocument and no need for the document to state
// a size of its own. It applies the same limits and takes the same lock.
Image RasteriseSvgFromMemory(std::string_view svg, int width, int height, std::string* error) {
    if (width <= 0 || height <= 0 || width > maxRasterSide || height > maxRasterSide) {
        SetError(error,
                 "raster size " + std::to_string(width) + "x" + std::to_string(height) + " out of range");
        return {};
    }
    if (svg.size() > SvgLimits::kMaxBytes) {
        SetError(error, SvgOverLimits(svg));
        return {};
    }
    std::lock_guard guard(SvgDocument::LibraryLock());
    Handle handle = OpenHandle(svg, error);
    if (!handle) return {};
    if (std::string why = SvgOverLimits(svg); !why.empty()) {
        SetError(error, why);
        return {};
    }
    Surface surface = NewSurface(width, height);
    if (!surface) {
        SetError(error, "no memory for the raster");
        return {};
    }
    Context cr(cairo_create(surface.get()));
    // The viewport is the target size itself, so librsvg does the fitting and no cairo scale is
    // set.
    const RsvgRectangle viewport{0, 0, double(width), double(height)};
    GError* gerror = nullptr;
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &gerror)) {
        SetError(error, "cannot render: " + TakeMessage(gerror, "rendering failed"));
        return {};
    }
    cr.reset();
    return ToImage(surface.get(), {0, 0, 0, 0});
}

Image RasteriseSvg(const std::string& path, int width, int height, std::string* error) {
    std::string svg;
    if (!ReadFileBytes(path, svg, error)) return {};
    std::string problem;
    Image image = RasteriseSvgFromMemory(svg, width, height, &problem);
    // An empty image can stand for failure here, because sizes below 1 are refused and a finished
    // raster has at least one pixel.
    if (image.Empty()) SetError(error, path + ": " + problem);
    return image;
}

} // namespace Korvane::Engine
