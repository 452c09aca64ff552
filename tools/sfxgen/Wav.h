#pragma once
// 16-bit PCM WAV files: encoding the synthesiser's output and reading it back for checks.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/sfxgen/Synth.h"

namespace sfxgen {

struct Pcm {
    int channels = 1;
    int sampleRate = kSampleRate;
    std::vector<int16_t> samples;  // interleaved
    size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

// Samples are clamped to [-1, 1] and rounded to 16 bits.
std::string EncodeWav(const Rendered& sound);
// Writes through a temporary file and a rename, so a failed build never leaves half a file.
bool WriteWavFile(const std::string& path, const Rendered& sound, std::string& error);
// PCM 16-bit only; nullopt for anything else or a damaged file.
std::optional<Pcm> DecodeWav(const std::string& bytes);

}  // namespace sfxgen
