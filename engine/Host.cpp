/*
 * Passes calls by name from the game to one installed backend and holds the answers until the main
 * loop collects them. A call runs the backend directly on the caller's thread. An answer is
 * appended to a locked queue, which DeliverMessages later empties, finding each target object by
 * name. Both backends here reply through that queue, so their replies wait for delivery instead of
 * running inside the call that asked.
 */
#include "Host.h"

#include <mutex>
#include <utility>

#include "GameObject.h"
#include "Log.h"

namespace engine {
namespace {

struct Message {
    std::string object, method, arg;
};

struct HostState {
    std::shared_ptr<HostBackend> backend;
    std::mutex queueLock;  // the only lock: a real host answers from its own thread
    std::vector<Message> queue;
};

HostState& S() {
    static HostState s;
    return s;
}

// A call that names an object and its callback: (object, callback method, value).
bool AsksForAnswer(const std::vector<std::string>& args) {
    // The third argument may be empty: {"Panel", "OnText", ""} qualifies, while two arguments do
    // not.
    return args.size() == 3 && !args[0].empty() && !args[1].empty();
}

}  // namespace

void DesktopHost::Call(const std::string& method, const std::vector<std::string>& args) {
    const bool scripted = answer_ != "-1";
    if (scripted) Log::Info("host call: " + method);
    if (AsksForAnswer(args)) Host::SendMessage(args[0], args[1], answer_);
    // Queued after the direct answer above, so it is delivered second.
    if (scripted && method == "ShowAD_JL") Host::SendMessage("ADSS", "RVCallBack", "");
}

void RecordingHost::Call(const std::string& method, const std::vector<std::string>& args) {
    calls.push_back({method, args});
    if (auto it = answers.find(method); it != answers.end() && AsksForAnswer(args))
        Host::SendMessage(args[0], args[1], it->second);
    if (answer) answer(calls.back());
}

std::vector<std::string> RecordingHost::Methods() const {
    std::vector<std::string> names;
    for (const Entry& c : calls) names.push_back(c.method);
    return names;
}

int RecordingHost::Count(const std::string& method) const {
    int n = 0;
    for (const Entry& c : calls) n += c.method == method;
    return n;
}

bool Host::Call(const std::string& method, const std::vector<std::string>& args) {
    // A copy: the call may install another backend.
    std::shared_ptr<HostBackend> b = S().backend;
    if (!b) return false;
    b->Call(method, args);
    return true;
}

bool Host::Present() {
    return S().backend != nullptr;
}

bool Host::SilencesLog() {
    return S().backend && S().backend->SilencesLog();
}

std::shared_ptr<HostBackend> Host::Install(std::shared_ptr<HostBackend> backend) {
    // Handing back the old backend lets the caller restore it later.
    return std::exchange(S().backend, std::move(backend));
}

void Host::SendMessage(const std::string& object, const std::string& method, const std::string& arg) {
    std::lock_guard<std::mutex> lock(S().queueLock);
    S().queue.push_back({object, method, arg});
}

int Host::DeliverMessages() {
    std::vector<Message> due;
    {
        std::lock_guard<std::mutex> lock(S().queueLock);
        // Swapped out so that delivery runs without the lock: a target that calls
        // Host::SendMessage takes the same non-recursive mutex and would deadlock.
        due.swap(S().queue);
    }
    for (const Message& m : due)
        if (GameObject* target = GameObject::Find(m.object)) target->SendMessage(m.method, m.arg);
    return static_cast<int>(due.size());
}

void Host::DropMessages() {
    std::lock_guard<std::mutex> lock(S().queueLock);
    S().queue.clear();
}

}  // namespace engine
