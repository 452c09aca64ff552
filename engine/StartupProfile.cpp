/*
 * Splits the start into consecutive phases and prints them as a table on stderr. An early
 * constructor records the CPU time used so far and a starting instant; Enable turns these into the
 * first two rows, and each later Mark closes the phase since the previous one. Until Enable runs,
 * Mark records nothing.
 */
#include "StartupProfile.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

struct Phase {
    // Only the pointer is kept, so the text must live until the lines are built; a string literal
    // does.
    const char* name;
    double ms;
};

struct State {
    bool enabled = false;
    bool printed = false;
    Clock::time_point last;
    std::vector<Phase> phases;
};

State& S() {
    static State s;
    return s;
}

double CpuMs(const rusage& u) {
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// Taken before any other static constructor runs: what the process spent until here is the kernel's
// exec and the loader mapping and relocating the shared libraries, all counted as this process's CPU.
double g_loaderCpuMs = 0;
Clock::time_point g_staticStart;

// Priority 101 runs ahead of constructors without a priority, so their time lands in "static
// registration".
__attribute__((constructor(101))) void TakeEntryTime() {
    g_staticStart = Clock::now();
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) == 0) g_loaderCpuMs = CpuMs(u);
}

}  // namespace

void StartupProfile::Enable() {
    auto& s = S();
    if (s.enabled) return;
    s.enabled = true;
    s.phases.push_back({"process and libraries (cpu)", g_loaderCpuMs});
    s.last = g_staticStart;
    Mark("static registration");
}

bool StartupProfile::Enabled() {
    return S().enabled;
}

void StartupProfile::Mark(const char* phase) {
    auto& s = S();
    if (!s.enabled) return;
    Clock::time_point now = Clock::now();
    s.phases.push_back({phase, std::chrono::duration<double, std::milli>(now - s.last).count()});
    s.last = now;
}

std::string StartupProfile::Lines() {
    std::string out;
    double total = 0;
    char line[128];
    for (const Phase& p : S().phases) {
        std::snprintf(line, sizeof line, "startup: %-28s %8.2f ms\n", p.name, p.ms);
        out += line;
        total += p.ms;
    }
    // The total adds CPU time from the first row to elapsed time from the others.
    std::snprintf(line, sizeof line, "startup: %-28s %8.2f ms\n", "total", total);
    return out + line;
}

void StartupProfile::Print() {
    auto& s = S();
    if (!s.enabled || s.printed) return;
    s.printed = true;
    std::fputs(Lines().c_str(), stderr);
}

}  // namespace engine
