#pragma once
// One HTTPS GET of the publisher's "/getIp" on a worker thread, so the frame never waits on the
// network. The peer's certificate and host name are verified, the connection and the whole transfer
// have time-outs and the answer a size limit; anything short of a complete 2xx answer is an error.
#include <atomic>
#include <string>
#include <thread>

namespace game {

struct IpLookupSettings {
    std::string endpoint;  // base address "https://host[:port][/prefix]"; empty: no request at all
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 10000;
    long maxBytes = 16 * 1024;
    std::string caFile;  // trust this CA bundle instead of the system's (tests make their own)
};

struct IpLookupAnswer {
    bool ok = false;
    std::string body;
    std::string error;  // when !ok: why, for the log
};

class IpLookup {
  public:
    // Starts the worker at once.
    explicit IpLookup(IpLookupSettings settings);
    // Stops a transfer still running (within about a second) and waits for the worker.
    ~IpLookup();
    IpLookup(const IpLookup&) = delete;
    IpLookup& operator=(const IpLookup&) = delete;

    bool Done() const { return done_.load(std::memory_order_acquire); }
    // The answer; only once Done() is true.
    const IpLookupAnswer& Answer() const { return answer_; }

    // The address asked for: the endpoint with "/getIp" appended.
    static std::string Url(const std::string& endpoint);

  private:
    void Run();
    IpLookupAnswer Fetch();
    static int Progress(void* self, long long, long long, long long, long long);

    IpLookupSettings settings_;
    IpLookupAnswer answer_;
    std::atomic<bool> done_{false};
    std::atomic<bool> cancel_{false};
    std::thread worker_;
};

}  // namespace game
