// AudioClip: a sound decoded into memory (WAV or OGG, through SDL_mixer), shared by every source
// that plays it.
//
// Load returns null and logs one error line naming the file when the file is missing, is not a
// WAV or Ogg file by its first bytes (the mixer would hand anything else to a decoder of its own,
// e.g. a MIDI synthesiser, and decode it whole: 44 bytes of MIDI can ask for gigabytes), or cannot
// be decoded. A clip keeps the audio device open while it lives. Without any audio output the
// clip still knows its length (WAV only), so timing and isPlaying behave as with sound.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

struct Mix_Chunk;
struct SDL_RWops;

namespace Korvane::Engine {

namespace detail {
class AudioDevice;
}

class AudioClip {
  public:
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // The same from bytes already in memory (`name` stands for the file in the log line).
    static std::shared_ptr<AudioClip> FromMemory(const void* data, size_t size, const std::string& name);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    std::string name; // the file name without folder and extension

    float length() const { return lengthSeconds; } // seconds
    int frequency() const { return sampleRate; }   // samples per second as decoded
    int channels() const { return channelCount; }
    int samples() const { return frameCount; } // sample frames

    // Engine-internal: the decoded sound, or null when nothing can be mixed.
    Mix_Chunk* Chunk() const { return chunk; }

  private:
    AudioClip() = default;
    // Takes ownership of `source` (closed whatever happens).
    static std::shared_ptr<AudioClip> Decode(SDL_RWops* source, const std::string& where,
                                             const std::string& name);
    Mix_Chunk* chunk = nullptr;
    std::shared_ptr<detail::AudioDevice> device;
    float lengthSeconds = 0;
    int sampleRate = 0;
    int channelCount = 0;
    int frameCount = 0;
};

} // namespace Korvane::Engine
