// The SDL2_mixer back end against SDL's disk driver, which writes the mixed output to a file, so
// pan, gain and pitch are checked on the samples that would reach the speakers.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "AudioTestSupport.h"
#include "engine/backend/sdl/SdlAudio.h"

using eng::EffectParams;
using eng::sdl::SdlAudio;

namespace {

struct Output {
    std::vector<int16_t> left, right;
    int peak(const std::vector<int16_t>& ch) const {
        int p = 0;
        for (int16_t s : ch) p = std::max(p, std::abs(int(s)));
        return p;
    }
    size_t audibleFrames() const {
        size_t n = 0;
        for (size_t i = 0; i < left.size(); ++i) n += std::abs(int(left[i])) > 200 || std::abs(int(right[i])) > 200;
        return n;
    }
};

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = audiotest::makeTempDir("sdl-audio");
        tone = dir + "/tone.wav";
        audiotest::writeSineWav(tone, 0.25);
    }
    void TearDown() override {
        audio.reset();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        std::filesystem::remove_all(dir);
    }
    /// Opens a fresh device whose output lands in `file`; skips when the disk driver is missing.
    bool openDevice(const std::string& file) {
        audio.reset();
        output = dir + "/" + file;
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        audio = std::make_unique<SdlAudio>();
        return audio->open();
    }
    void waitUntilSilent(int id) {
        for (int i = 0; i < 300 && audio->isPlaying(id); ++i) SDL_Delay(10);
        ASSERT_FALSE(audio->isPlaying(id)) << "a 0.25 s effect should end within 3 s";
    }
    Output closeAndRead() {
        audio.reset();
        std::ifstream in(output, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Output out;
        const auto* s = reinterpret_cast<const int16_t*>(bytes.data());
        for (size_t i = 0; i + 1 < bytes.size() / 2; i += 2) {
            out.left.push_back(s[i]);
            out.right.push_back(s[i + 1]);
        }
        return out;
    }

    std::string dir, tone, output;
    std::unique_ptr<SdlAudio> audio;
};

#define OPEN_OR_SKIP(file) \
    if (!openDevice(file)) GTEST_SKIP() << "SDL has no disk audio driver: " << audio->error()

TEST_F(SdlAudioTest, PanAndGainShapeTheMixedOutput) {
    OPEN_OR_SKIP("pan.raw");
    EffectParams p;
    p.pan = -1;
    p.gain = 0.5f;
    ASSERT_TRUE(audio->play(1, tone, p));
    waitUntilSilent(1);
    Output out = closeAndRead();
    // The tone peaks at half scale; half gain brings it to a quarter, all on the left.
    EXPECT_NEAR(out.peak(out.left), 32767 / 4, 32767 / 40);
    EXPECT_EQ(out.peak(out.right), 0);
}

TEST_F(SdlAudioTest, PitchTwoPlaysTheSoundInHalfTheTime) {
    OPEN_OR_SKIP("plain.raw");
    ASSERT_TRUE(audio->play(1, tone, {}));
    waitUntilSilent(1);
    const size_t plain = closeAndRead().audibleFrames();
    ASSERT_TRUE(openDevice("pitched.raw"));
    EffectParams p;
    p.pitch = 2;
    ASSERT_TRUE(audio->play(2, tone, p));
    waitUntilSilent(2);
    const size_t pitched = closeAndRead().audibleFrames();
    EXPECT_NEAR(double(plain), 0.25 * 44100, 0.25 * 44100 * 0.05);
    EXPECT_NEAR(double(pitched) / double(plain), 0.5, 0.05);
}

TEST_F(SdlAudioTest, ChannelsGrowWithTheEffectsAndIdsTrackTheirOwnChannel) {
    OPEN_OR_SKIP("many.raw");
    const int n = SdlAudio::kInitialMixChannels + 4;
    EffectParams looping;
    looping.loop = true;
    for (int id = 1; id <= n; ++id) ASSERT_TRUE(audio->play(id, tone, looping)) << "effect " << id;
    EXPECT_GE(audio->mixChannels(), n);
    for (int id = 1; id <= n; ++id) EXPECT_TRUE(audio->isPlaying(id)) << id;
    audio->stop(3);
    EXPECT_FALSE(audio->isPlaying(3));
    // The freed channel goes to the next effect; stopping the old id must not touch the new one.
    ASSERT_TRUE(audio->play(n + 1, tone, looping));
    audio->stop(3);
    EXPECT_TRUE(audio->isPlaying(n + 1));
    audio->pauseAll();
    EXPECT_TRUE(audio->isPlaying(n + 1)) << "paused, not ended";
    audio->resumeAll();
    audio->stopAll();
    for (int id = 1; id <= n + 1; ++id) EXPECT_FALSE(audio->isPlaying(id)) << id;
}

TEST_F(SdlAudioTest, DecodesMp3AndRefusesACorruptFile) {
    OPEN_OR_SKIP("decode.raw");
    EXPECT_TRUE(audio->preload(std::string(AUDIO_TEST_DATA_DIR) + "/tone.mp3")) << SDL_GetError();
    const std::string bad = dir + "/bad.mp3";
    std::ofstream(bad) << "this is not an mp3 file";
    EXPECT_FALSE(audio->preload(bad));
    EXPECT_FALSE(audio->play(1, bad, {}));
    EXPECT_FALSE(audio->isPlaying(1));
}

TEST(SdlAudioResample, ChangesTheLengthAndInterpolates) {
    const std::vector<int16_t> ramp = {0, 0, 100, -100, 200, -200, 300, -300};  // 4 stereo frames
    struct Case {
        float pitch;
        std::vector<int16_t> want;
    };
    const Case cases[] = {
        {1.0f, ramp},
        {2.0f, {0, 0, 200, -200}},
        {0.5f, {0, 0, 50, -50, 100, -100, 150, -150, 200, -200, 250, -250, 300, -300, 300, -300}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SdlAudio::resample(ramp.data(), 4, 2, c.pitch), c.want) << "pitch " << c.pitch;
    EXPECT_TRUE(SdlAudio::resample(ramp.data(), 0, 2, 2).empty());
}

TEST(SdlAudioPan, GainsPerSide) {
    struct Case {
        float pan;
        uint8_t left, right;
    };
    for (const Case& c :
         {Case{0, 255, 255}, Case{-1, 255, 0}, Case{1, 0, 255}, Case{0.5f, 128, 255}, Case{-7, 255, 0}}) {
        uint8_t l = 0, r = 0;
        SdlAudio::panGains(c.pan, l, r);
        EXPECT_EQ(l, c.left) << "pan " << c.pan;
        EXPECT_EQ(r, c.right) << "pan " << c.pan;
    }
}

}  // namespace
