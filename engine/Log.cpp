/*
 * Passes each message to the installed sink, or to stderr when there is none. A capture pushes the
 * current sink onto a thread-local stack, installs its own and puts the saved one back when
 * destroyed. Captures can therefore nest, but must end in reverse order and on the thread that
 * began them.
 */
#include "Log.h"

#include <cstdio>

namespace engine {
namespace {
bool g_enabled = true;
Log::Sink g_sink;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    if (!g_enabled) return;
    if (g_sink) {
        g_sink(level, message);
        return;
    }
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

void Log::SetEnabled(bool enabled) {
    g_enabled = enabled;
}
bool Log::Enabled() {
    return g_enabled;
}
void Log::SetSink(Sink sink) {
    g_sink = std::move(sink);
}

namespace {
thread_local std::vector<Log::Sink> g_savedSinks;
}

LogCapture::LogCapture() {
    g_savedSinks.push_back(g_sink);
    g_sink = [this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); };
}

LogCapture::~LogCapture() {
    g_sink = g_savedSinks.back();
    g_savedSinks.pop_back();
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

std::string LogCapture::Joined() const {
    std::string out;
    for (const auto& l : lines_) out += l.text + "\n";
    return out;
}

}  // namespace engine
