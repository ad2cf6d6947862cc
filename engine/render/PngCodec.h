// PNG encoding and decoding of Images in memory (libpng), plus file helpers for golden images.
// Encoded PNGs are 8-bit RGBA. Decoding accepts any PNG (grey, palette, 16-bit) and converts it
// to straight-alpha RGBA8. Failures are returned as values: an empty result and, when asked for,
// a message.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace Korvane::Engine {

// Empty on failure (also for an empty image: PNG has no zero-sized images).
std::vector<uint8_t> EncodePng(const Image& image, std::string* error = nullptr);
// Empty image on failure; images above 64 megapixels are refused rather than allocated.
Image DecodePng(std::span<const uint8_t> bytes, std::string* error = nullptr);

bool WritePngFile(const std::string& path, const Image& image, std::string* error = nullptr);
Image ReadPngFile(const std::string& path, std::string* error = nullptr);

} // namespace Korvane::Engine
