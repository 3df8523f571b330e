// The SDL2_mixer back end of the audio engine: one decoded chunk per file, channels allocated as
// effects need them, pan through the mixer's panning effect.
//
// Pitch: the mixer cannot change a sound's speed, so a pitched effect plays a copy of the chunk
// resampled once per (file, pitch) pair (linear interpolation; pitch 2 is an octave up at half the
// length). Pitches are rounded to hundredths so a jittered pitch does not fill memory with copies.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace eng::sdl {

class SdlAudio : public AudioBackend {
public:
    /// The device format asked of SDL (it converts when the hardware differs).
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 2;
    static constexpr int kInitialMixChannels = 16;

    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    const char* name() const override { return "sdl-mixer"; }
    bool open() override;
    std::string error() const override { return error_; }
    void close() override;
    bool preload(const std::string& path) override;
    void unload(const std::string& path) override;
    bool play(int id, const std::string& path, const EffectParams& params) override;
    void stop(int id) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;
    bool isPlaying(int id) const override;
    /// Mixer channels allocated so far.
    int mixChannels() const { return static_cast<int>(channelIds_.size()); }

    /// Interleaved 16-bit frames played `pitch` times faster (linear interpolation). Pure; exposed
    /// for tests.
    static std::vector<int16_t> resample(const int16_t* samples, size_t frames, int channels, float pitch);
    /// Mixer channel gains (0 to 255) for a pan of -1 (left) to 1 (right); centre is full on both.
    static void panGains(float pan, uint8_t& left, uint8_t& right);

private:
    Mix_Chunk* chunkFor(const std::string& path, float pitch);
    Mix_Chunk* loadChunk(const std::string& path);
    int freeChannel();
    void freeChunks(const std::string& path);

    bool open_ = false;
    bool ownsSubsystem_ = false;
    bool warnedFormat_ = false;
    std::string error_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;                   // full path -> as decoded
    std::unordered_map<std::string, Mix_Chunk*> pitched_;                  // path + '#' + pitch% -> resampled
    std::unordered_map<std::string, std::vector<std::string>> pitchedOf_;  // path -> its pitched keys
    std::vector<int> channelIds_;                                          // mixer channel -> play id (0 none)
    std::unordered_map<int, int> channelOf_;                               // play id -> mixer channel
};

}  // namespace eng::sdl
