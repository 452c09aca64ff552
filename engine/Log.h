#pragma once
// The engine log: one line per message on stderr, with a level prefix.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    // Writes one line at the given level unless logging was switched off.
    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // Off for the rest of the process (or until switched on again).
    static void SetEnabled(bool enabled);
    static bool Enabled();

    // Replaces stderr as the destination; an empty function restores stderr. Tests capture with this.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void SetSink(Sink sink);
};

// Captures every line written while alive; restores the previous sink after.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    std::string Joined() const;

  private:
    std::vector<Line> lines_;
};

}  // namespace engine
