/*
 * Hashes the game's state into one number and writes it as a line per frame, so two runs can be
 * compared to find the first frame where they part. StateDigest reads without changing the game;
 * DigestTrace owns the output file.
 */
#include "app/autoplay/StateDigest.h"

#include <cstring>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/deskday/GameManager.h"

namespace app {
namespace {

// Each byte is xored in before the multiplication, so the order of the values matters. The product
// wraps modulo 2^64.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(T v) {
        Bytes(&v, sizeof v);
    }
    // The extra byte is the terminating zero, which keeps "ab", "c" apart from "a", "bc".
    void Add(const std::string& s) { Bytes(s.data(), s.size() + 1); }
};

}  // namespace

uint64_t StateDigest() {
    Fnv f;
    f.Add(engine::Time::frameCount);
    f.Add(engine::Time::time);
    f.Add(engine::Time::timeScale);
    f.Add(engine::SceneManager::ActiveSceneName());
    for (engine::GameObject* o : engine::SceneManager::Objects()) {
        f.Add(o->name);
        f.Add(o->activeSelf());
        engine::Vec3 p = o->transform().position();
        f.Add(p.x);
        f.Add(p.y);
        f.Add(p.z);
        f.Add(o->transform().angle());
    }
    if (const game::GameManager* gm = game::GameManager::Instance) {
        f.Add(gm->Money);
        f.Add(gm->Satisfaction);
    }
    // A copy, so that looking does not draw from the game's numbers.
    std::mt19937 copy = engine::Random::Engine();
    // The generator's result type may be wider than 32 bits on some platforms; the cast fixes how
    // many bytes are hashed.
    f.Add(static_cast<uint32_t>(copy()));
    return f.h;
}

DigestTrace::~DigestTrace() {
    if (file_) std::fclose(file_);
}

bool DigestTrace::Open(const std::string& path, std::string& error) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return error = "cannot write the trace " + path, false;
    return true;
}

void DigestTrace::Frame() {
    // Without an open file this does nothing, so the session can call it on every frame.
    if (!file_) return;
    std::fprintf(file_, "%lld %016llx %s\n", static_cast<long long>(engine::Time::frameCount),
                 static_cast<unsigned long long>(StateDigest()),
                 engine::SceneManager::ActiveSceneName().c_str());
}

bool DigestTrace::Close() {
    if (!file_) return true;
    // Closing flushes the buffered lines, so a late write error can show up here. Clearing file_
    // keeps the destructor from closing it again.
    bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    return ok;
}

}  // namespace app
