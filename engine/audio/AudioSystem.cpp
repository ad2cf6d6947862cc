/*
 * Holds a share of the audio device for its whole lifetime and makes the most recently built
 * instance reachable through a static pointer.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioDevice.h"

namespace Korvane::Engine {

namespace {
AudioSystem*& CurrentSystem() {
    static AudioSystem* system = nullptr;
    return system;
}
} // namespace

AudioSystem::AudioSystem() : device(detail::AudioDevice::Acquire()) { CurrentSystem() = this; }

AudioSystem::~AudioSystem() {
    // A newer system may have replaced this one and must stay registered.
    if (CurrentSystem() == this) CurrentSystem() = nullptr;
}

AudioSystem* AudioSystem::Current() { return CurrentSystem(); }

bool AudioSystem::IsSilent() const { return !device->audible; }

std::string AudioSystem::DriverName() const { return device->driver; }

} // namespace Korvane::Engine
