/*
 * Opens one shared mixer output and hands the same instance to every caller while somebody holds
 * it. A weak pointer remembers the instance, so the cache itself does not keep it open, and a
 * later Acquire opens a fresh one. Opening tries the configured driver, then the dummy one, and
 * afterwards records what the mixer really provides.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.h"

namespace Korvane::Engine::detail {

namespace {
std::weak_ptr<AudioDevice>& Current() {
    static std::weak_ptr<AudioDevice> device;
    return device;
}
} // namespace

std::shared_ptr<AudioDevice> AudioDevice::Acquire() {
    if (auto open = Current().lock()) return open;
    std::shared_ptr<AudioDevice> device(new AudioDevice());
    device->Open();
    Current() = device;
    return device;
}

std::shared_ptr<AudioDevice> AudioDevice::Peek() { return Current().lock(); }

bool AudioDevice::TryOpen(std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        reason = Mix_GetError();
        // Undoes the init above, so the next try starts the subsystem anew and picks its driver
        // again.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Set only when both steps succeeded; the destructor closes nothing without it.
    sdlAudioInit = true;
    return true;
}

void AudioDevice::Open() {
    std::string reason;
    bool opened = TryOpen(reason);
    bool fellBack = false;
    if (!opened) {
        // No device (headless machine, no sound server): keep everything working, silently.
        // The environment's SDL_AUDIODRIVER outranks normal hints, so override it for this try.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string dummyReason;
        opened = TryOpen(dummyReason);
        // The override would otherwise still force the dummy driver on a later open.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        fellBack = true;
    }
    if (opened) {
        int freq = 0, ch = 0;
        Uint16 fmt = 0;
        // The device may differ from what was requested, so sizes come from the actual format:
        // 16-bit stereo gives 16 / 8 * 2 = 4 bytes per frame.
        Mix_QuerySpec(&freq, &fmt, &ch);
        frequency = freq;
        channels = ch;
        format = fmt;
        bytesPerFrame = int(SDL_AUDIO_BITSIZE(fmt) / 8) * ch;
        mixing = bytesPerFrame > 0 && frequency > 0;
        const char* name = SDL_GetCurrentAudioDriver();
        driver = name ? name : "";
        audible = mixing && driver != "dummy" && driver != "disk";
        Mix_AllocateChannels(MixChannels);
        Mix_Init(MIX_INIT_OGG);
    }
    if (fellBack)
        Log(LogLevel::Warning, "No audio device (" + reason + "): sounds play silently");
}

AudioDevice::~AudioDevice() {
    if (!sdlAudioInit) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace Korvane::Engine::detail
