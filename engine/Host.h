#pragma once
// The bridge to the host application (the publisher's Android activity): the game calls the host's
// methods by name with no or string arguments; the host answers later by sending one string to a
// method of a game object named by the call. Answers may come from any thread and are delivered on
// the main thread at the start of the next frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class HostBackend {
  public:
    virtual ~HostBackend() = default;
    // One named call; the host keeps no reference to the arguments.
    virtual void Call(const std::string& method, const std::vector<std::string>& args) = 0;
    // A store build switches the engine log off once its splash has run; a desktop keeps it, since a
    // player's bug report is all the log is for there.
    virtual bool SilencesLog() const { return true; }
};

// What runs on a desktop: a host with no ads. Every call that names an object and a callback (the
// event switch, the game-name query, the panels' texts) is answered with `answer`, "-1" meaning
// "nothing of the publisher's here"; ad calls do nothing. Another answer stands in for a host with
// ads, for trying the publisher's screens: then calls are logged and a rewarded video reports itself
// watched at once.
class DesktopHost : public HostBackend {
  public:
    explicit DesktopHost(std::string answer = "-1") : answer_(std::move(answer)) {}
    void Call(const std::string& method, const std::vector<std::string>& args) override;
    bool SilencesLog() const override { return false; }
    const std::string& answer() const { return answer_; }

  private:
    std::string answer_;
};

// A test host: remembers every call; `answers` replies by method to calls that name an object and a
// callback, and `answer`, when set, runs after each call for anything else.
class RecordingHost : public HostBackend {
  public:
    struct Entry {
        std::string method;
        std::vector<std::string> args;
    };
    std::vector<Entry> calls;
    std::map<std::string, std::string> answers;
    std::function<void(const Entry&)> answer;
    bool silencesLog = true;
    void Call(const std::string& method, const std::vector<std::string>& args) override;
    bool SilencesLog() const override { return silencesLog; }
    std::vector<std::string> Methods() const;  // the called methods' names, in order
    int Count(const std::string& method) const;
};

// Android builds only: the publisher's activity, called through JNI. Its methods take no or only
// String arguments; it answers through the static native com.claimdesk.HostBridge.sendMessage(object,
// method, value).
std::shared_ptr<HostBackend> MakeAndroidHost();

class Host {
  public:
    // False when no host is installed; a failing or missing host method is the host's business and
    // never reaches the game.
    static bool Call(const std::string& method, const std::vector<std::string>& args = {});
    static bool Present();
    static bool SilencesLog();  // false without a host
    // Installs a backend (null removes it); returns the previous one.
    static std::shared_ptr<HostBackend> Install(std::shared_ptr<HostBackend> backend);

    // The host's answer: `arg` for method `method` of the active object named `object`. Safe from any
    // thread; queued until DeliverMessages.
    static void SendMessage(const std::string& object, const std::string& method, const std::string& arg);
    // Main thread (the engine calls it at the start of each frame): hands every queued answer to its
    // object; answers sent meanwhile wait for the next call. An object not found drops its answer.
    // Returns how many answers were taken out of the queue.
    static int DeliverMessages();
    static void DropMessages();  // the engine stops: nothing left waits for a next frame
};

}  // namespace engine
