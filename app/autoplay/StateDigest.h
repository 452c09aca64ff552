#pragma once
// A digest of the game's state after a frame, for proving that a replay runs the recorded run again.
#include <cstdint>
#include <cstdio>
#include <string>

namespace app {

// Folds the scene's objects (names, activity, world placement), the desk's money and anger, the
// frame's times and the random generator's next number into one 64-bit value.
uint64_t StateDigest();

// Writes one line per frame: "frame digest scene".
class DigestTrace {
  public:
    ~DigestTrace();
    bool Open(const std::string& path, std::string& error);
    void Frame();
    bool Close();

  private:
    std::FILE* file_ = nullptr;
};

}  // namespace app
