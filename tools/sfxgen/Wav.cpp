/*
 * Turns rendered float samples into a RIFF file image and parses such images back into 16-bit
 * samples. The small helpers move integers byte by byte in little-endian order, whatever the
 * host's own order. Writing builds the whole image in memory before touching the disk; decoding
 * walks the chunks and returns at the first data chunk.
 */
#include "tools/sfxgen/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace sfxgen {

namespace {

void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}
// The caller must ensure that at + 3 lies inside the string. The unsigned cast stops bytes above
// 0x7F from sign-extending over the higher bits.
uint32_t Get32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}
uint16_t Get16(const std::string& s, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) |
                                 (static_cast<unsigned char>(s[at + 1]) << 8));
}

}  // namespace

std::string EncodeWav(const Rendered& sound) {
    const uint32_t dataBytes = static_cast<uint32_t>(sound.samples.size() * 2);
    std::string s;
    s.reserve(44 + dataBytes);
    s += "RIFF";
    // Counts what follows this field: 36 more header bytes plus the samples, so 100 mono frames
    // give 200 + 36 = 236.
    Put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1);  // PCM
    Put16(s, static_cast<uint16_t>(sound.channels));
    Put32(s, kSampleRate);
    Put32(s, kSampleRate * sound.channels * 2);
    Put16(s, static_cast<uint16_t>(sound.channels * 2));
    Put16(s, 16);
    s += "data";
    Put32(s, dataBytes);
    for (float f : sound.samples) {
        // Scaling by 32767 keeps both ends within int16_t: -1.0 becomes -32767, and 0.5 becomes
        // 16383.5, which rounds to 16384.
        double v = std::clamp(static_cast<double>(f), -1.0, 1.0) * 32767.0;
        Put16(s, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v))));
    }
    return s;
}

bool WriteWavFile(const std::string& path, const Rendered& sound, std::string& error) {
    std::string bytes = EncodeWav(sound);
    std::string tmp = path + ".tmp";
    {
        // The enclosing block closes the stream before the rename below.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
            error = "cannot write " + tmp;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        error = "cannot rename " + tmp + " to " + path + ": " + ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

std::optional<Pcm> DecodeWav(const std::string& b) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return std::nullopt;
    Pcm pcm;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        uint32_t size = Get32(b, at + 4);
        size_t body = at + 8;
        // The loop condition keeps body within the buffer, so this subtraction cannot wrap,
        // whereas body + size could with a 32-bit size_t.
        if (size > b.size() - body) return std::nullopt;
        if (id == "fmt ") {
            if (size < 16 || Get16(b, body) != 1 || Get16(b, body + 14) != 16) return std::nullopt;
            pcm.channels = Get16(b, body + 2);
            pcm.sampleRate = static_cast<int>(Get32(b, body + 4));
            if (pcm.channels < 1 || pcm.channels > 2 || pcm.sampleRate <= 0) return std::nullopt;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return std::nullopt;
            pcm.samples.resize(size / 2);
            for (size_t i = 0; i < pcm.samples.size(); ++i)
                pcm.samples[i] = static_cast<int16_t>(Get16(b, body + i * 2));
            return pcm;
        }
        // Chunks are padded to an even length: a body at 20 with size 5 puts the next header at
        // 26.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

}  // namespace sfxgen
