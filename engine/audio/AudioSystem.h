// AudioSystem: owns the audio device for as long as the engine runs, so it opens once (with its
// one log line when there is no output) instead of with every clip. Sounds also work without it;
// the device then opens with the first clip loaded.
#pragma once

#include <memory>
#include <string>

#include "engine/Runtime.h"

namespace Korvane::Engine {

namespace detail {
class AudioDevice;
}

class AudioSystem final : public EngineSystem {
public:
    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Current();
    // True when sounds go nowhere (the dummy driver, or no mixer at all).
    bool IsSilent() const;
    // SDL's audio driver name ("pulseaudio", "dummy", ...), empty when nothing could open.
    std::string DriverName() const;

private:
    std::shared_ptr<detail::AudioDevice> device;
};

} // namespace Korvane::Engine
