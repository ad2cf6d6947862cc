// Test sounds: writes a mono 16-bit PCM WAV of a quiet square wave (or silence) into a folder of
// this process's own (ctest runs tests in parallel processes) and returns its path.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace TestWav {

inline std::filesystem::path Write(const std::string& name, float seconds, int rate = 22050, bool silent = false) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("crellune-test-sounds-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path path = dir / (name + ".wav");
    uint32_t frames = uint32_t(seconds * float(rate) + 0.5f);
    uint32_t dataBytes = frames * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(uint32_t(rate));
    u32(uint32_t(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i) u16(silent ? 0 : uint16_t((i / 50) % 2 ? 2000 : -2000));
    return path;
}

} // namespace TestWav
