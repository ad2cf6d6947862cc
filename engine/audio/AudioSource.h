// AudioSource: plays AudioClips from a scene object; AudioListener marks where sound is heard.
//
// Playback time follows the engine clock (Time::time()), not the sound card, so isPlaying and the
// end of a sound are the same with a real device, the silent dummy driver or no output at all,
// and the same in a test that steps frames faster than real time.
//
// Distance: we are 2D, so the distance is measured in the x/y plane from the source to the first
// active AudioListener. With rolloffMode Linear the gain is 1 up to minDistance and falls
// linearly to 0 at maxDistance. No listener in the scene, or rolloffMode None: full volume.
//
// A source stops when it is disabled, deactivated or destroyed. playOnAwake starts the clip each
// time the source becomes enabled.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine {

enum class AudioRolloffMode { None, Linear };

class AudioListener final : public Behaviour {
    KORVANE_COMPONENT(AudioListener)
};

class AudioSource final : public Behaviour {
    KORVANE_COMPONENT(AudioSource)
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = true;
    AudioRolloffMode rolloffMode = AudioRolloffMode::None;
    float minDistance = 1;
    float maxDistance = 500;

    // Starts `clip` from its beginning (restarting it if it plays). No clip: nothing happens.
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // The clip started by Play is still sounding (one-shots do not count).
    bool isPlaying() const;
    // Seconds into the clip started by Play (wraps when looping); 0 when not playing.
    float time() const;
    // Plays `oneShot` once over whatever this source plays, at volume x volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);

    // A new object "one shot audio" at `position` that plays the clip once (linear roll-off, no
    // loop) and destroys itself when the clip has ended. Null clip: nothing, returns null.
    static AudioSource* PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vector3& position,
                                        float volume = 1);

    // 0..1 from the distance to the listener, as described above.
    float DistanceGain() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override; // follows volume and distance changes, drops ended sounds

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip; // kept alive while it sounds
        int channel = -1;                // -1: silent (no mixer, or every channel busy)
        uint64_t token = 0;
        float start = 0;
        float scale = 1;
        bool loop = false;
        bool Ended(float now) const;
    };
    // Playback belongs to this source alone: a copy (Instantiate) starts silent.
    struct Playback {
        Playback() = default;
        Playback(const Playback&) {}
        Playback& operator=(const Playback&) { return *this; }
        ~Playback();
        bool playing = false;
        Voice main;
        std::vector<Voice> oneShots;
    };
    Voice StartVoice(const std::shared_ptr<AudioClip>& c, float scale, bool looping) const;
    static void StopVoice(Voice& v);
    void ApplyVolume(const Voice& v, float gain) const;
    Playback playback;
};

} // namespace Korvane::Engine
