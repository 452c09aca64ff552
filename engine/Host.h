#pragma once
// The bridge to the host application (the Android publisher's objects): named calls with no or
// string arguments. A desktop has no host: calls are silently ignored. Tests install a recording
// host that can answer.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class HostBackend {
  public:
    virtual ~HostBackend() = default;
    // Returns true when the host took the call.
    virtual bool Call(const std::string& method, const std::vector<std::string>& args) = 0;
};

// Remembers every call; an answer function may reply (e.g. send a callback message into the game).
class RecordingHost : public HostBackend {
  public:
    struct Entry {
        std::string method;
        std::vector<std::string> args;
    };
    std::vector<Entry> calls;
    std::function<void(const Entry&)> answer;
    bool Call(const std::string& method, const std::vector<std::string>& args) override {
        calls.push_back({method, args});
        if (answer) answer(calls.back());
        return true;
    }
};

class Host {
  public:
    // False when no host is installed (the desktop), so callers can run the host's part themselves.
    static bool Call(const std::string& method, const std::vector<std::string>& args = {});
    static bool Present();
    // Installs a backend (null removes it); returns the previous one.
    static std::shared_ptr<HostBackend> Install(std::shared_ptr<HostBackend> backend);
};

}  // namespace engine
