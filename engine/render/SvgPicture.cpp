/*
 * Turns SVG text into pixels through librsvg and cairo, either split into separately cropped parts
 * plus an outline, or as one image fitted to a given size. For a split picture, the text is parsed
 * twice: librsvg gets it for drawing, and GLib's markup parser lists the children of the "Parts"
 * group. Each usable child is then drawn alone through the shared handle, and a stylesheet hides
 * the group before the rest is drawn. That order matters because the stylesheet changes the handle
 * itself. Both paths convert cairo's premultiplied pixels in ToImage and return failures as text.
 */
#include "engine/render/SvgPicture.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <unordered_set>

namespace Korvane::Engine {

namespace {

// A full ARGB32 raster at this limit takes 16384 x 16384 x 4 bytes = 1 GiB, so a size within range
// can still fail to allocate.
constexpr int maxRasterSide = 16384;
// The same id is spelled out again in the hiding stylesheet and in the messages, so all of them
// must change together.
constexpr const char* partsGroupId = "Parts";

// These deleters let every early return below release its librsvg and cairo objects.
struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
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

// Clears the error and sets the caller's pointer back to null, as GLib requires before the same
// pointer is passed to another call.
std::string TakeMessage(GError*& error, const char* fallback) {
    std::string text = error ? error->message : fallback;
    g_clear_error(&error);
    return text;
}

// Reaching the end of the file is the normal way out, so only a failed open or a bad stream counts
// as an error. An empty file reads successfully and is left for the SVG parser to judge.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// The size is passed explicitly, so the view needs no terminating zero. A null result means
// `error` has been filled in.
Handle OpenHandle(std::string_view svg, std::string& error) {
    GError* gerror = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), gsize(svg.size()), &gerror);
    if (!h) error = "broken SVG: " + TakeMessage(gerror, "unknown error");
    return Handle(h);
}

// The document's own size in pixels: width/height if they are absolute, else the viewBox.
bool DocumentSize(RsvgHandle* h, double& width, double& height) {
    // Fails for percentage sizes, which depend on a viewport. With width and height "100%" and
    // viewBox "0 0 64 64", the code below gives 64 x 64.
    if (rsvg_handle_get_intrinsic_size_in_pixels(h, &width, &height) && width > 0 && height > 0) return true;
    gboolean hasWidth, hasHeight, hasViewBox;
    RsvgLength w, hgt;
    RsvgRectangle viewBox;
    rsvg_handle_get_intrinsic_dimensions(h, &hasWidth, &w, &hasHeight, &hgt, &hasViewBox, &viewBox);
    if (hasViewBox && viewBox.width > 0 && viewBox.height > 0) {
        width = viewBox.width;
        height = viewBox.height;
        return true;
    }
    return false;
}

// Surface of w x h pixels, fully transparent; null if cairo refuses the size.
Surface NewSurface(int w, int h) {
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    // Cairo reports failure through the status of a non-null surface, so a null check alone would
    // miss it.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return s;
}

// Cairo's premultiplied native-endian ARGB32 to straight RGBA. Parts get white under zero alpha.
Image ToImage(cairo_surface_t* surface, bool whiteWhereTransparent) {
    // Cairo may hold back drawing, so it must be flushed before the pixel memory is read directly.
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    Image image(w, h);
    if (!data) return image;
    const Color32 clear = whiteWhereTransparent ? Color32{255, 255, 255, 0} : Color32{0, 0, 0, 0};
    for (int y = 0; y < h; ++y) {
        // Rows are found by stride in bytes, since cairo may pad a row beyond w x 4.
        const uint32_t* src = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        Color32* dst = image.Row(y);
        for (int x = 0; x < w; ++x) {
            uint32_t v = src[x];
            uint32_t a = v >> 24;
            if (a == 0) {
                dst[x] = clear;
                continue;
            }
            // Undoes the premultiplication, rounding to nearest: a stored 64 under alpha 128 gives
            // (64 x 255 + 64) / 128 = 128. Alpha is not zero here because that case was handled
            // above.
            auto un = [a](uint32_t c) { return uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
            dst[x] = {un((v >> 16) & 255), un((v >> 8) & 255), un(v & 255), uint8_t(a)};
        }
    }
    return image;
}

// Which elements are parts: the direct children of the first element with id "Parts". librsvg
// has no DOM access, so the document structure is read with GLib's small XML parser.
struct Structure {
    struct Candidate {
        std::string id;
        bool usable = true;
        std::string problem;
    };
    bool partsFound = false;
    std::vector<Candidate> candidates;

    // Number of elements open at this point, so the root starts at depth 0.
    int depth = 0;
    int partsDepth = -1; // depth of the Parts element while inside it
    // Ids from the whole document, not just from the parts, so a part clashing with an earlier
    // element elsewhere is noticed.
    std::unordered_set<std::string> seenIds;
};

// Runs for every opening tag in document order. With the root at depth 0 and Parts at 1, the
// direct children open at depth 2 and become candidates; anything nested deeper only adds its id
// to the seen set.
void OnStartElement(GMarkupParseContext*, const gchar* name, const gchar** attrNames, const gchar** attrValues,
                    gpointer userData, GError**) {
    auto* s = static_cast<Structure*>(userData);
    const gchar* id = nullptr;
    for (int i = 0; attrNames[i]; ++i) {
        if (std::string_view(attrNames[i]) == "id") id = attrValues[i];
    }
    // Must run for every element, candidate or not. Parts are later drawn by id alone, which
    // cannot tell two elements with the same id apart.
    bool firstUse = id && s->seenIds.insert(id).second;
    if (s->partsDepth >= 0 && s->depth == s->partsDepth + 1) {
        Structure::Candidate c;
        if (!id) {
            c.usable = false;
            c.problem = std::string("a <") + name + "> in \"Parts\" has no id and was skipped";
        } else {
            c.id = id;
            if (!firstUse) {
                c.usable = false;
                c.problem = std::string("part \"") + id + "\" skipped: its id is already used earlier in the document";
            }
        }
        s->candidates.push_back(std::move(c));
    }
    // Only the first match counts; a later element with this id does not reopen the list.
    if (!s->partsFound && id && std::string_view(id) == partsGroupId) {
        s->partsFound = true;
        s->partsDepth = s->depth;
    }
    ++s->depth;
}

void OnEndElement(GMarkupParseContext*, const gchar*, gpointer userData, GError**) {
    auto* s = static_cast<Structure*>(userData);
    // Lowered before the comparison so that it equals the depth the closing element had when it
    // opened. Closing Parts therefore ends the collecting, while closing one of its children does
    // not.
    --s->depth;
    if (s->depth == s->partsDepth) s->partsDepth = -1;
}

bool ReadStructure(std::string_view svg, Structure& out, std::string& error) {
    GMarkupParser parser{};
    parser.start_element = OnStartElement;
    parser.end_element = OnEndElement;
    GMarkupParseContext* ctx = g_markup_parse_context_new(&parser, GMarkupParseFlags(0), &out, nullptr);
    GError* gerror = nullptr;
    // The second call catches input that stops with elements still open, which the first accepts
    // because more text could follow.
    bool ok = g_markup_parse_context_parse(ctx, svg.data(), gssize(svg.size()), &gerror) &&
              g_markup_parse_context_end_parse(ctx, &gerror);
    g_markup_parse_context_free(ctx);
    if (!ok) error = "cannot read the SVG structure: " + TakeMessage(gerror, "unknown error");
    return ok;
}

// Renders one part on a surface covering only its (clamped, padded) ink box, then trims it to its
// visible pixels.
bool RenderPart(RsvgHandle* h, const RsvgRectangle& viewport, float scale, int width, int height,
                SvgPart& part, std::string& problem) {
    std::string layer = "#" + part.id;
    GError* gerror = nullptr;
    // Geometry is asked in document pixels (librsvg ignores the viewport's scale here anyway);
    // the raster scale goes into the cairo matrix instead.
    RsvgRectangle ink, logical;
    RectInt box{0, 0, width, height};
    if (rsvg_handle_get_geometry_for_layer(h, layer.c_str(), &viewport, &ink, &logical, &gerror)) {
        // Ink boxes are loose (strokes, filters): pad by a pixel, clamp to the canvas, trim later.
        double x0 = std::floor(ink.x * scale) - 1, y0 = std::floor(ink.y * scale) - 1;
        double x1 = std::ceil((ink.x + ink.width) * scale) + 1, y1 = std::ceil((ink.y + ink.height) * scale) + 1;
        // Clamped as doubles so the conversion to int stays in range. Ink at x 10.2, 5 wide, at
        // scale 2 gives edges 19 and 32, a box 13 pixels wide. A box wholly off one side has both
        // edges clamped to the same border and ends up empty.
        int bx0 = int(std::clamp(x0, 0.0, double(width))), by0 = int(std::clamp(y0, 0.0, double(height)));
        int bx1 = int(std::clamp(x1, 0.0, double(width))), by1 = int(std::clamp(y1, 0.0, double(height)));
        box = {bx0, by0, bx1 - bx0, by1 - by0};
    } else {
        g_clear_error(&gerror); // fall back to the whole canvas
    }
    if (box.Empty()) return true; // draws nothing inside the canvas

    Surface surface = NewSurface(box.width, box.height);
    if (!surface) {
        problem = "part \"" + part.id + "\" skipped: no memory for its raster";
        return false;
    }
    Context cr(cairo_create(surface.get()));
    // The box is in raster pixels, so the shift has to come before the scale. In the other order,
    // an offset of 19 at scale 2 would move the drawing by 38 pixels.
    cairo_translate(cr.get(), -box.x, -box.y);
    cairo_scale(cr.get(), scale, scale);
    if (!rsvg_handle_render_layer(h, cr.get(), layer.c_str(), &viewport, &gerror)) {
        problem = "part \"" + part.id + "\" skipped: " + TakeMessage(gerror, "rendering failed");
        return false;
    }
    cr.reset();
    Image full = ToImage(surface.get(), true);
    RectInt visible = full.AlphaBounds();
    if (visible.Empty()) return true;
    part.image = full.Crop(visible);
    // The visible rectangle is relative to the box, so both offsets add up: box x 19 and visible x
    // 1 place the part at 20.
    part.placement = {box.x + visible.x, box.y + visible.y, visible.width, visible.height};
    return true;
}

} // namespace

// Puts the path in front of `error` only; warnings keep the text FromMemory gave them.
SvgPicture SvgPicture::Load(const std::string& path, float scale) {
    std::string svg;
    if (!ReadFile(path, svg)) {
        SvgPicture failed;
        failed.scale = scale;
        failed.error = "cannot read " + path;
        return failed;
    }
    SvgPicture picture = FromMemory(svg, scale);
    if (!picture.ok) picture.error = path + ": " + picture.error;
    return picture;
}

// `ok` is set only at the very end, so each early return reports failure. A late failure can leave
// the size and parts filled in, so callers must test `ok` first.
SvgPicture SvgPicture::FromMemory(std::string_view svg, float scale) {
    SvgPicture pic;
    pic.scale = scale;
    // Written as a negated comparison so that NaN is refused too.
    if (!(scale > 0) || !std::isfinite(scale)) {
        pic.error = "invalid raster scale " + std::to_string(scale);
        return pic;
    }
    Handle handle = OpenHandle(svg, pic.error);
    if (!handle) return pic;

    Structure structure;
    // An SVG has to get through both parsers: one that librsvg opens is still refused if GLib
    // cannot read its markup.
    if (!ReadStructure(svg, structure, pic.error)) return pic;
    if (!structure.partsFound) {
        pic.error = "no group with id \"Parts\"";
        return pic;
    }

    double docWidth = 0, docHeight = 0;
    if (!DocumentSize(handle.get(), docWidth, docHeight)) {
        pic.error = "the SVG has neither an absolute size nor a viewBox";
        return pic;
    }
    // Rounded up so nothing at the edge is cut; the tolerance keeps 100 x 2.0 at 200, not 201.
    double rw = std::ceil(docWidth * scale - 1e-3), rh = std::ceil(docHeight * scale - 1e-3);
    // Checked while still double, before the conversion to int: 9000 pixels at scale 2 would be
    // 18000 and is refused.
    if (rw < 1 || rh < 1 || rw > maxRasterSide || rh > maxRasterSide) {
        pic.error = "raster size " + std::to_string(long(rw)) + "x" + std::to_string(long(rh)) + " out of range";
        return pic;
    }
    pic.width = int(rw);
    pic.height = int(rh);
    // In document units, and shared by the parts and the outline so that they line up; the raster
    // scale is applied through the cairo matrix.
    const RsvgRectangle viewport{0, 0, docWidth, docHeight};

    // Has to run before the stylesheet below is set, while the group is still displayed. A part
    // that fails costs a warning and not the picture.
    for (const Structure::Candidate& c : structure.candidates) {
        if (!c.usable) {
            pic.warnings.push_back(c.problem);
            continue;
        }
        SvgPart part;
        part.id = c.id;
        std::string problem;
        if (!RenderPart(handle.get(), viewport, scale, pic.width, pic.height, part, problem)) {
            pic.warnings.push_back(problem);
            continue;
        }
        pic.parts.push_back(std::move(part));
    }

    // The outline is the document with the Parts group hidden. A user stylesheet rule marked
    // important wins over the content's own styles (an inline display:inline, say).
    static constexpr char hideParts[] = "#Parts { display: none !important; }";
    GError* gerror = nullptr;
    // The length leaves out the terminating zero, which is not part of the CSS.
    if (!rsvg_handle_set_stylesheet(handle.get(), reinterpret_cast<const guint8*>(hideParts), sizeof hideParts - 1,
                                    &gerror)) {
        pic.error = "cannot hide the parts: " + TakeMessage(gerror, "stylesheet refused");
        return pic;
    }
    Surface surface = NewSurface(pic.width, pic.height);
    if (!surface) {
        pic.error = "no memory for a " + std::to_string(pic.width) + "x" + std::to_string(pic.height) + " raster";
        return pic;
    }
    Context cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), scale, scale);
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &gerror)) {
        pic.error = "cannot render the outline: " + TakeMessage(gerror, "rendering failed");
        return pic;
    }
    cr.reset();
    pic.outline = ToImage(surface.get(), false);
    pic.ok = true;
    return pic;
}

// Here the viewport is the target size itself, so librsvg does the fitting and no cairo scale is
// needed. `error` may be null and is left untouched on success.
Image RasteriseSvgFromMemory(std::string_view svg, int width, int height, std::string* error) {
    std::string problem;
    auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return Image();
    };
    if (width <= 0 || height <= 0 || width > maxRasterSide || height > maxRasterSide)
        return fail("raster size " + std::to_string(width) + "x" + std::to_string(height) + " out of range");
    Handle handle = OpenHandle(svg, problem);
    if (!handle) return fail(problem);
    Surface surface = NewSurface(width, height);
    if (!surface) return fail("no memory for the raster");
    Context cr(cairo_create(surface.get()));
    const RsvgRectangle viewport{0, 0, double(width), double(height)};
    GError* gerror = nullptr;
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &gerror))
        return fail("cannot render: " + TakeMessage(gerror, "rendering failed"));
    cr.reset();
    return ToImage(surface.get(), false);
}

Image RasteriseSvg(const std::string& path, int width, int height, std::string* error) {
    std::string svg;
    if (!ReadFile(path, svg)) {
        if (error) *error = "cannot read " + path;
        return {};
    }
    // Collected locally so the path can be put in front even though the caller may have passed no
    // `error`.
    std::string problem;
    Image image = RasteriseSvgFromMemory(svg, width, height, &problem);
    if (image.Empty() && error) *error = path + ": " + problem;
    return image;
}

} // namespace Korvane::Engine
