// Helpers for the audio tests: a temporary folder, WAV files made in code, and log capture.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "support/LogCapture.h"

namespace audiotest {

/// Warnings and errors while alive.
struct LogCapture : testsupport::LogCapture {
    LogCapture() : testsupport::LogCapture(eng::LogLevel::Warn) {}
};

inline std::string makeTempDir(const char* tag) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(tag) + "-XXXXXX")).string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    const char* dir = mkdtemp(buf.data());
    EXPECT_NE(dir, nullptr);
    return dir ? std::string(dir) : std::string();
}

/// A 16-bit stereo 44.1 kHz sine of `seconds`, at `amplitude` on both channels.
inline void writeSineWav(const std::string& path, double seconds, double amplitude = 0.5, double hz = 440) {
    const uint32_t rate = 44100, frames = uint32_t(seconds * rate);
    std::vector<int16_t> pcm(size_t(frames) * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        auto s = int16_t(std::lround(amplitude * 32767 * std::sin(2 * M_PI * hz * i / rate)));
        pcm[2 * i] = pcm[2 * i + 1] = s;
    }
    const uint32_t dataBytes = uint32_t(pcm.size() * 2);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(2);
    u32(rate);
    u32(rate * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), dataBytes);
}

}  // namespace audiotest
