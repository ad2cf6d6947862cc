// AudioDevice (engine-internal): the one SDL_mixer output, opened on first use and closed when
// the last holder (the AudioSystem or a loaded clip) lets go.
//
// Opening tries the configured SDL audio driver first. When there is no usable device it says so
// in one log line and falls back to SDL's "dummy" driver, which mixes into nothing: every sound
// call still works, just silently. If even that fails, `mixing` is false and clips carry only
// their length (game code keeps working, timing included).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Korvane::Engine::detail {

class AudioDevice {
public:
    static std::shared_ptr<AudioDevice> Acquire();
    // The device currently open, if any (does not open one).
    static std::shared_ptr<AudioDevice> Peek();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool mixing = false;  // SDL_mixer is open (maybe on the dummy driver)
    bool audible = false; // a real output device
    std::string driver;   // SDL's driver name, empty when nothing opened
    int frequency = 0;
    int channels = 0;
    uint16_t format = 0;
    int bytesPerFrame = 0;

    static constexpr int MixChannels = 32;

private:
    AudioDevice() = default;
    void Open();
    bool TryOpen(std::string& reason);
    bool sdlAudioInit = false;
};

} // namespace Korvane::Engine::detail
