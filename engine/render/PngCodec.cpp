/*
 * Converts between Image and PNG bytes through libpng's simplified API, with the file functions as
 * thin layers over the memory ones. Each libpng call works on one png_image, which is zeroed,
 * given its version, used, and released with png_image_free on the way out, failures included. An
 * empty result is the failure signal that the file functions test.
 */
#include "engine/render/PngCodec.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace Korvane::Engine {

namespace {
constexpr size_t maxDecodedPixels = size_t(64) << 20;

// A null error pointer means the caller does not want the text.
void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}
} // namespace

// The simplified libpng API reports errors through png_image.message instead of longjmp, which
// keeps C++ objects on this stack safe.
std::vector<uint8_t> EncodePng(const Image& image, std::string* error) {
    if (image.Empty()) {
        SetError(error, "cannot encode an empty image");
        return {};
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.Width());
    png.height = png_uint_32(image.Height());
    png.format = PNG_FORMAT_RGBA;
    // libpng reads and writes the pixel buffer as raw bytes, four per pixel; the row stride of 0
    // passed below means rows follow each other without padding.
    static_assert(sizeof(Color32) == 4, "Color32 must be packed RGBA bytes");
    const void* pixels = image.Pixels().data();

    png_alloc_size_t size = 0;
    // With a null buffer this call only works out the encoded size; the second call writes into a
    // vector of that size and reports the bytes used.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, pixels, 0, nullptr)) {
        SetError(error, std::string("PNG encoding failed: ") + png.message);
        png_image_free(&png);
        return {};
    }
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, pixels, 0, nullptr)) {
        SetError(error, std::string("PNG encoding failed: ") + png.message);
        png_image_free(&png);
        return {};
    }
    out.resize(size);
    png_image_free(&png);
    return out;
}

Image DecodePng(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.empty()) {
        SetError(error, "no PNG data");
        return {};
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        SetError(error, std::string("PNG decoding failed: ") + png.message);
        png_image_free(&png);
        return {};
    }
    // Only the header has been read here, so the limit applies before pixels are allocated. Width
    // is widened before multiplying: 8192x8192 is exactly 67108864 and passes, 8193x8192 is
    // refused.
    if (png.width == 0 || png.height == 0 || size_t(png.width) * png.height > maxDecodedPixels) {
        SetError(error, "PNG image too large: " + std::to_string(png.width) + "x" + std::to_string(png.height));
        png_image_free(&png);
        return {};
    }
    // Set after the header is read, since that call fills in the file's own format; this asks
    // libpng to convert to RGBA.
    png.format = PNG_FORMAT_RGBA;
    Image image(int(png.width), int(png.height));
    if (!png_image_finish_read(&png, nullptr, image.Pixels().data(), 0, nullptr)) {
        SetError(error, std::string("PNG decoding failed: ") + png.message);
        png_image_free(&png);
        return {};
    }
    png_image_free(&png);
    return image;
}

bool WritePngFile(const std::string& path, const Image& image, std::string* error) {
    std::vector<uint8_t> bytes = EncodePng(image, error);
    if (bytes.empty()) return false;
    // Opening truncates the file, so it waits until encoding has succeeded; a failed encode leaves
    // an existing file as it was.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // A failed open also ends up here, because writing to a failed stream fails.
    if (!file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()))) {
        SetError(error, "cannot write " + path);
        return false;
    }
    return true;
}

Image ReadPngFile(const std::string& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        SetError(error, "cannot read " + path);
        return {};
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Decoding reports into a local string so the path can be put in front: an empty file gives
    // the path followed by "no PNG data".
    std::string decodeError;
    Image image = DecodePng(bytes, &decodeError);
    if (image.Empty()) SetError(error, path + ": " + decodeError);
    return image;
}

} // namespace Korvane::Engine
