#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstring>
#include <filesystem>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace Korvane::Engine {

namespace {
std::shared_ptr<AudioClip> Fail(const std::string& path, const std::string& reason) {
    Log(LogLevel::Error, "Cannot load audio clip \"" + path + "\": " + reason);
    return nullptr;
}

// WAV (RIFF/WAVE) or Ogg by the first bytes; leaves the source where it was.
bool IsWavOrOgg(SDL_RWops* source) {
    const Sint64 start = SDL_RWtell(source);
    Uint8 head[12] = {};
    const size_t got = SDL_RWread(source, head, 1, sizeof head);
    SDL_RWseek(source, start, RW_SEEK_SET);
    return (got >= 4 && std::memcmp(head, "OggS", 4) == 0) ||
           (got == 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0);
}

// A WAV file whose chunks claim more bytes than it holds: the decoder would allocate what the
// header claims (gigabytes for a broken header) before finding the data missing. Leaves the
// source where it was; anything that is not RIFF/WAVE passes.
bool WavChunksFit(SDL_RWops* source, std::string& why) {
    const Sint64 start = SDL_RWtell(source), size = SDL_RWsize(source);
    if (start < 0 || size < 0) return true;
    auto u32 = [](const Uint8* b) {
        return Uint32(b[0]) | Uint32(b[1]) << 8 | Uint32(b[2]) << 16 | Uint32(b[3]) << 24;
    };
    Uint8 head[12];
    bool fits = true;
    if (SDL_RWread(source, head, 1, 12) == 12 && std::memcmp(head, "RIFF", 4) == 0 &&
        std::memcmp(head + 8, "WAVE", 4) == 0) {
        Sint64 at = start + 12;
        Uint8 chunk[8];
        while (fits && at + 8 <= size && SDL_RWseek(source, at, RW_SEEK_SET) == at &&
               SDL_RWread(source, chunk, 1, 8) == 8) {
            const Sint64 length = u32(chunk + 4);
            if (length > size - at - 8) {
                why = "its \"" + std::string(reinterpret_cast<const char*>(chunk), 4) + "\" chunk claims " +
                      std::to_string(length) + " bytes, the file holds " + std::to_string(size - at - 8) +
                      " more";
                fits = false;
            }
            at += 8 + length + (length & 1);
        }
    }
    SDL_RWseek(source, start, RW_SEEK_SET);
    return fits;
}
} // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return Fail(path, "no such file");
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return Fail(path, SDL_GetError());
    return Decode(file, path, std::filesystem::path(path).stem().string());
}

std::shared_ptr<AudioClip> AudioClip::FromMemory(const void* data, size_t size, const std::string& name) {
    if (!data || size == 0 || size > size_t(INT32_MAX)) return Fail(name, "no data");
    SDL_RWops* memory = SDL_RWFromConstMem(data, int(size));
    if (!memory) return Fail(name, SDL_GetError());
    return Decode(memory, name, name);
}

std::shared_ptr<AudioClip> AudioClip::Decode(SDL_RWops* source, const std::string& where,
                                             const std::string& name) {
    // The decoders are told to leave the source open and it is closed here: the mixer forgets to
    // close it on some failures (a file too short to tell its kind).
    struct Closer {
        SDL_RWops* rw;
        ~Closer() { SDL_RWclose(rw); }
    } closer{source};
    if (!IsWavOrOgg(source)) return Fail(where, "not a WAV or Ogg file");
    if (std::string why; !WavChunksFit(source, why))
        return Fail(where, "the file is cut short or broken: " + why);
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name = name;
    clip->device = detail::AudioDevice::Acquire();
    const detail::AudioDevice& dev = *clip->device;

    if (dev.mixing) {
        Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 0);
        if (!chunk) return Fail(where, Mix_GetError());
        clip->chunk = chunk;
        clip->sampleRate = dev.frequency;
        clip->channelCount = dev.channels;
        clip->frameCount = int(chunk->alen / Uint32(dev.bytesPerFrame));
    } else {
        // Nothing to mix into: keep the length so timing still works.
        SDL_AudioSpec format;
        Uint8* buffer = nullptr;
        Uint32 bytes = 0;
        if (!SDL_LoadWAV_RW(source, 0, &format, &buffer, &bytes))
            return Fail(where, std::string("cannot be decoded without an audio device: ") + SDL_GetError());
        int frameBytes = int(SDL_AUDIO_BITSIZE(format.format) / 8) * format.channels;
        clip->sampleRate = format.freq;
        clip->channelCount = format.channels;
        clip->frameCount = frameBytes > 0 ? int(bytes / Uint32(frameBytes)) : 0;
        SDL_FreeWAV(buffer);
    }
    clip->lengthSeconds = clip->sampleRate > 0 ? float(double(clip->frameCount) / clip->sampleRate) : 0.0f;
    return clip;
}

AudioClip::~AudioClip() {
    // Mix_FreeChunk first stops every channel still playing it.
    if (chunk) Mix_FreeChunk(chunk);
}

} // namespace Korvane::Engine
