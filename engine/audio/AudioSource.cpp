/*
 * Plays clips as voices, each pairing a start time on the engine clock with a mixer channel if one
 * was free. Play fills the main voice and PlayOneShot appends to a list; LateUpdate retires voices
 * whose time is up and refreshes the volume of the rest. A table shared by all sources records
 * which voice's token last took each channel, and halting or volume changes go through that check
 * first.
 */
#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <array>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Korvane::Engine {

namespace {
// Which voice a mixer channel was last given to. A channel that ends early (the sound card runs
// ahead of game time) may be handed to another voice; the old voice must not stop that one.
std::array<uint64_t, detail::AudioDevice::MixChannels> channelOwner{};
// Starts at 1 because 0 marks a channel without an owner and a voice that was never started.
uint64_t nextToken = 1;

bool OwnsChannel(int channel, uint64_t token) {
    return channel >= 0 && channel < int(channelOwner.size()) && channelOwner[size_t(channel)] == token;
}
} // namespace

bool AudioSource::Voice::Ended(float now) const {
    if (!clip) return true;
    // A looping voice ends by itself only when its clip has no length.
    if (loop) return clip->length() <= 0;
    return now - start >= clip->length();
}

AudioSource::Playback::~Playback() {
    // A Voice has no destructor that halts its channel, so it is done here.
    StopVoice(main);
    for (auto& v : oneShots) StopVoice(v);
}

AudioSource::Voice AudioSource::StartVoice(const std::shared_ptr<AudioClip>& c, float scale, bool looping) const {
    Voice v;
    v.clip = c;
    v.start = Time::time();
    v.scale = scale;
    v.loop = looping;
    v.token = nextToken++;
    // The voice is returned without a channel but with its start time, so isPlaying and time work
    // as usual.
    if (!c->Chunk() || !detail::AudioDevice::Peek()) return v;
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0 || channel >= int(channelOwner.size())) return v; // all busy: this one is silent
    v.channel = channel;
    // Ownership comes before ApplyVolume, which ignores voices that do not own their channel. The
    // volume is set before playing so the sound does not begin at the level left by the channel's
    // previous user.
    channelOwner[size_t(channel)] = v.token;
    ApplyVolume(v, DistanceGain());
    if (Mix_PlayChannel(channel, c->Chunk(), looping ? -1 : 0) < 0) v.channel = -1;
    return v;
}

void AudioSource::StopVoice(Voice& v) {
    if (OwnsChannel(v.channel, v.token) && detail::AudioDevice::Peek()) {
        Mix_HaltChannel(v.channel);
        channelOwner[size_t(v.channel)] = 0;
    }
    // Clears the channel and token and releases the clip, so stopping a voice twice does nothing
    // more.
    v = Voice{};
}

void AudioSource::ApplyVolume(const Voice& v, float gain) const {
    if (!OwnsChannel(v.channel, v.token)) return;
    // With volume 0.5, scale 1 and gain 0.5 the level is 0.25, which is 32 of the mixer's 128.
    // Products above 1 are capped.
    float level = Mathf::Clamp01(volume * v.scale * gain);
    Mix_Volume(v.channel, int(std::lround(level * MIX_MAX_VOLUME)));
}

void AudioSource::Play() {
    if (!clip) return;
    StopVoice(playback.main);
    playback.main = StartVoice(clip, 1, loop);
    playback.playing = true;
}

void AudioSource::Stop() {
    StopVoice(playback.main);
    for (auto& v : playback.oneShots) StopVoice(v);
    playback.oneShots.clear();
    playback.playing = false;
}

bool AudioSource::isPlaying() const { return playback.playing && !playback.main.Ended(Time::time()); }

float AudioSource::time() const {
    if (!isPlaying()) return 0;
    float t = Time::time() - playback.main.start;
    // The clip is not null here: a voice without one counts as ended, so isPlaying would have been
    // false.
    float len = playback.main.clip->length();
    // Five seconds into a looping clip of two seconds gives 1.
    return playback.main.loop && len > 0 ? std::fmod(t, len) : t;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    playback.oneShots.push_back(StartVoice(oneShot, volumeScale, false));
}

AudioSource* AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vector3& position, float volume) {
    if (!clip) return nullptr;
    GameObject* object = GameObject::Create("one shot audio");
    object->transform()->SetPosition(position);
    auto* source = object->AddComponent<AudioSource>();
    // Otherwise enabling the object again would start the clip over.
    source->playOnAwake = false;
    source->clip = clip;
    source->volume = volume;
    source->loop = false;
    source->rolloffMode = AudioRolloffMode::Linear;
    source->Play();
    Destroy(object, clip->length());
    return source;
}

float AudioSource::DistanceGain() const {
    if (rolloffMode == AudioRolloffMode::None) return 1;
    auto* listener = FindObjectOfType<AudioListener>();
    if (!listener || !transform()) return 1;
    Vector3 a = transform()->position(), b = listener->transform()->position();
    float d = Vector2::Distance({a.x, a.y}, {b.x, b.y});
    // Tested first, so a source within minDistance is at full gain even if maxDistance is not
    // larger. The next test then keeps the division away from a zero or negative range. With 1 and
    // 500, a distance of 250.5 gives 1 - 249.5 / 499 = 0.5.
    if (d <= minDistance) return 1;
    if (d >= maxDistance || maxDistance <= minDistance) return 0;
    return 1 - (d - minDistance) / (maxDistance - minDistance);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::LateUpdate() {
    float now = Time::time();
    if (playback.playing && playback.main.Ended(now)) {
        StopVoice(playback.main);
        playback.playing = false;
    }
    std::erase_if(playback.oneShots, [&](Voice& v) {
        if (!v.Ended(now)) return false;
        // The channel must be halted before the entry is erased, as its token is lost with it.
        StopVoice(v);
        return true;
    });
    float gain = DistanceGain();
    if (playback.playing) ApplyVolume(playback.main, gain);
    for (auto& v : playback.oneShots) ApplyVolume(v, gain);
}

} // namespace Korvane::Engine
