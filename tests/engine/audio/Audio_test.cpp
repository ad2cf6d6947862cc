/*
 * Checks clip loading and AudioSource playback with SDL_mixer behind them. Game time moves by
 * engine steps, not by waiting, so a sound lasting seconds ends after a few calls, and
 * Mix_Playing(-1), the count of channels in use, shows whether the source gave its channel back.
 * Sounds are mostly short WAV files written to disk by the tests. AudioTest registers the audio
 * system before the body runs; the last test builds its own runtime because it must choose the
 * driver before the device opens.
 */
#include <gtest/gtest.h>

#include "TestWav.h"

#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Runtime.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace Korvane::Engine;
namespace fs = std::filesystem;

namespace {

// Built from the source directory, so the recorded ogg is found whatever the working directory is.
const fs::path kFixtures = fs::path(CRELLUNE_SOURCE_DIR) / "tests/engine/audio/fixtures";

// Writes a WAV of the given length and returns its path. The prefix becomes part of the file name,
// and so of the loaded clip's name, which the first test compares.
fs::path WriteWav(const std::string& name, float seconds, int rate = 22050) {
    return TestWav::Write("crellune-audio-" + name, seconds, rate);
}

class AudioTest : public ::testing::Test {
  protected:
    ScriptedInput input;
    Runtime engine{&input};
    AudioSystem audio;
    // Registers the system before each test body, because SDL_mixer can load a sound only once a
    // device is open.
    void SetUp() override { engine.AddSystem(&audio); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(0.1f);
    }
};

} // namespace

TEST_F(AudioTest, LoadsWavAndOggWithTheirLengths) {
    auto wav = AudioClip::Load(WriteWav("one-second", 1.0f).string());
    ASSERT_TRUE(wav);
    // The clip's name is the file name without its directory or extension.
    EXPECT_EQ(wav->name, "crellune-audio-one-second");
    EXPECT_NEAR(wav->length(), 1.0f, 0.01f);
    EXPECT_NE(wav->Chunk(), nullptr);

    auto ogg = AudioClip::Load((kFixtures / "tone-half-second.ogg").string());
    ASSERT_TRUE(ogg);
    EXPECT_NEAR(ogg->length(), 0.5f, 0.02f);
}

TEST_F(AudioTest, MissingOrBrokenFileGivesNullAndOneErrorNamingIt) {
    // The process id in the name keeps test runs that share the temp directory from overwriting
    // each other's files.
    fs::path broken =
        fs::temp_directory_path() / ("crellune-audio-broken-" + std::to_string(::getpid()) + ".wav");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(broken) << "RIFF this is not a sound";
    const std::string missing = (fs::temp_directory_path() / "crellune-audio-missing.ogg").string();
    // A 60-byte WAV whose data chunk claims 2.27 GB (the decoder would allocate that first).
    fs::path cutShort =
        fs::temp_directory_path() / ("crellune-audio-cut-" + std::to_string(::getpid()) + ".wav");
    const unsigned char header[] = {'R', 'I',  'F',  'F',  0x32, 0x0c, 0,    0,    'W',  'A',  'V',
                                    'E', 'f',  'm',  't',  ' ',  0x10, 0,    0,    0,    1,    0,
                                    1,   0,    0x22, 0x56, 0,    0,    0x44, 0xac, 0,    0,    2,
                                    0,   0x10, 0,    'd',  'a',  't',  'a',  0x0e, 0x87, 0x87, 0x87};
    // write takes an explicit size because the header contains zero bytes, at which inserting it
    // as a string would stop. The 44 header bytes and 16 characters make the 60 bytes named above.
    std::ofstream(cutShort, std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof header)
        << "0123456789abcdef";
    // A valid one-note MIDI file named .wav: the mixer would start a MIDI synthesiser for it and
    // decode it whole (the same 44 bytes with a long rest decode to gigabytes).
    fs::path midi =
        fs::temp_directory_path() / ("crellune-audio-midi-" + std::to_string(::getpid()) + ".wav");
    const unsigned char song[] = {'M', 'T', 'h', 'd',  0,   0,   0, 6,    0,    0,  0, 1,
                                  0,   96,  'M', 'T',  'r', 'k', 0, 0,    0,    12, 0, 0x90,
                                  60,  100, 96,  0x80, 60,  0,   0, 0xff, 0x2f, 0};
    std::ofstream(midi, std::ios::binary).write(reinterpret_cast<const char*>(song), sizeof song);
    for (const std::string& path : {missing, broken.string(), cutShort.string(), midi.string()}) {
        // A new capture for each path makes the count below one error per file rather than a
        // running total.
        LogCapture log;
        EXPECT_EQ(AudioClip::Load(path), nullptr) << path;
        ASSERT_EQ(log.Lines().size(), 1u) << path;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        // The message must contain the full path as it was passed in, so a log reader can tell
        // which file failed.
        EXPECT_NE(log.Lines()[0].text.find(path), std::string::npos) << log.Lines()[0].text;
    }
}

TEST_F(AudioTest, IsPlayingFollowsGameTimeAndLoopAndStop) {
    auto clip = AudioClip::Load(WriteWav("short", 0.45f).string());
    ASSERT_TRUE(clip);
    auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    source->clip = clip;
    EXPECT_FALSE(source->isPlaying()); // playOnAwake had no clip yet

    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // Channel -1 asks SDL_mixer about all channels together, so this also shows that one Play
    // takes just one channel.
    EXPECT_EQ(Mix_Playing(-1), 1);
    Steps(4); // 0.4 s
    EXPECT_TRUE(source->isPlaying());
    // Game time reaches 0.5 s, past the 0.45 s clip. Hardly any real time has passed, so the
    // source has to stop its channel itself rather than wait for the mixer to finish.
    Steps(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Mix_Playing(-1), 0) << "an ended sound releases its channel";

    source->loop = true;
    source->Play();
    Steps(20);
    EXPECT_TRUE(source->isPlaying());
    // Twenty steps are 2.0 s; with a 0.45 s clip that is four whole loops (1.8 s) and 0.2 s into
    // the fifth.
    EXPECT_NEAR(source->time(), std::fmod(2.0f, clip->length()), 0.02f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioTest, PlayOnAwakeAndDisablingAndCopies) {
    auto clip = AudioClip::Load(WriteWav("awake", 1.0f).string());
    ASSERT_TRUE(clip);
    GameObject* object = GameObject::Create("speaker");
    // AddComponent on an active object would enable the source before it had a clip. Keeping the
    // object inactive lets the clip be set first, so activation finds something to play.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->clip = clip;
    source->PlayOneShot(clip, 0.5f);
    object->SetActive(true);
    EXPECT_TRUE(source->isPlaying());

    GameObject* copy = Instantiate(object);
    auto* copied = copy->GetComponent<AudioSource>();
    EXPECT_TRUE(copied->isPlaying()) << "the copy is enabled with playOnAwake, so it starts its own clip";
    copied->Stop();
    EXPECT_TRUE(source->isPlaying()) << "stopping the copy must not stop the original";

    object->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    // The copy was stopped earlier, so zero here means that deactivation released the original's
    // channel as well.
    EXPECT_EQ(Mix_Playing(-1), 0);

    object->SetActive(true);
    // Disabling the component alone, with its object still active, must stop the sound too.
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PlayClipAtPointObjectLivesAsLongAsTheClip) {
    auto clip = AudioClip::Load(WriteWav("two-and-a-half", 2.5f).string());
    ASSERT_TRUE(clip);
    // Moves the clock off zero, so the object's lifetime has to be counted from the call and not
    // from the start of the run.
    Steps(1);
    AudioSource* source = AudioSource::PlayClipAtPoint(clip, {3, 4, 0}, 0.75f);
    ASSERT_NE(source, nullptr);
    // A Ref turns empty when its object is destroyed, so it can still be tested afterwards; a raw
    // pointer could not.
    Ref<GameObject> object = source->gameObject();
    EXPECT_EQ(object->name, "one shot audio");
    EXPECT_EQ(object->transform()->position(), Vector3(3, 4, 0));
    EXPECT_FLOAT_EQ(source->volume, 0.75f);
    EXPECT_FALSE(source->loop);
    EXPECT_EQ(source->rolloffMode, AudioRolloffMode::Linear);
    EXPECT_TRUE(source->isPlaying());

    float started = Time::time();
    // Small steps follow the object to about 2.45 s, just short of the clip's 2.5 s, and stop the
    // test if it disappears sooner.
    while (Time::time() - started < 2.45f) {
        ASSERT_TRUE(object) << "gone early at " << Time::time() - started;
        engine.Step(0.05f);
    }
    EXPECT_TRUE(object);
    // One more 0.1 s frame takes the clock past 2.5 s, and the object must be gone.
    Steps(1);
    EXPECT_FALSE(object);

    EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, {}, 1), nullptr);
    // A null clip must leave no object behind, besides returning null.
    EXPECT_EQ(GameObject::Find("one shot audio"), nullptr);
}

TEST_F(AudioTest, LinearRollOffInThePlaneFromTheListener) {
    auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    // With these distances the gain is (11 - d) / 10, held between 0 and 1. At d = 6 it is 0.5,
    // and (3.6, 4.8) is also 6 away, which checks the true distance rather than one axis.
    source->minDistance = 1;
    source->maxDistance = 11;
    source->rolloffMode = AudioRolloffMode::Linear;
    EXPECT_FLOAT_EQ(source->DistanceGain(), 1) << "no listener: full volume";

    GameObject* ear = GameObject::Create("ear");
    ear->AddComponent<AudioListener>();
    // If depth counted, a source at the origin would be 10 away and get 0.1 instead of the
    // expected 1.
    ear->transform()->SetPosition({0, 0, -10}); // a camera's depth does not count
    struct Case {
        Vector3 at;
        float gain;
    } cases[] = {{{0, 0, 0}, 1},          {{1, 0, 0}, 1},  {{0, 6, 0}, 0.5f},
                 {{3.6f, 4.8f, 0}, 0.5f}, {{11, 0, 0}, 0}, {{40, 0, 0}, 0}};
    for (const Case& c : cases) {
        source->transform()->SetPosition(c.at);
        EXPECT_NEAR(source->DistanceGain(), c.gain, 1e-5f) << c.at.x << "," << c.at.y;
    }
    source->rolloffMode = AudioRolloffMode::None;
    // The source is still at (40, 0), where Linear gave 0, so full volume here comes from the mode
    // alone.
    EXPECT_FLOAT_EQ(source->DistanceGain(), 1);
}

// Runs without the fixture: the device must not be open yet.
TEST(AudioDeviceTest, NoDeviceFallsBackToSilenceWithOneLogLine) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Keeps a copy of the text because setenv may invalidate the pointer from getenv; later the
    // pointer is only compared with null.
    std::string keep = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        // Starts before the runtime and the audio system are made, so it also catches a warning
        // logged while they start up. The block destroys them before the variable is restored.
        LogCapture log;
        ScriptedInput input;
        Runtime engine{&input};
        AudioSystem audio;
        engine.AddSystem(&audio);
        EXPECT_TRUE(audio.IsSilent());
        EXPECT_EQ(audio.DriverName(), "dummy");
        auto clip = AudioClip::Load(WriteWav("silent", 0.3f).string());
        ASSERT_TRUE(clip);
        auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
        source->clip = clip;
        // Playback must behave the same without a real device: game time still ends the 0.3 s clip
        // within four steps.
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        for (int i = 0; i < 4; ++i)
            engine.Step(0.1f);
        EXPECT_FALSE(source->isPlaying());
        // One warning covers the whole run; loading and playing in silence add no lines.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_NE(log.Lines()[0].text.find("No audio device"), std::string::npos);
    }
    // Puts the environment back for later tests. A variable that was not set is removed, since an
    // empty value is not the same as none.
    if (before)
        setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}
