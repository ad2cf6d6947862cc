// Sound clips as the app loads them (WAV or OGG through the mixer, or WAV alone without an audio
// device): any bytes give a clip or null, never a crash. A clip knows a sane length.
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "fuzz/FuzzTarget.h"

using namespace Korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Crellune::Fuzz::SilenceLog();
    static Engine::AudioSystem audio; // the device stays open, as in the app
    auto clip = Engine::AudioClip::FromMemory(data, size, "fuzz");
    if (clip && (!(clip->length() >= 0) || !std::isfinite(clip->length()) || clip->samples() < 0))
        std::abort();
    return 0;
}
