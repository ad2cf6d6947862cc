// One log function with a level. Lines go to stderr as "[level] text" unless a sink is installed;
// tests install a LogCapture to read what was logged.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::Engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);
void Log(LogLevel level, std::string_view text);

using LogSink = std::function<void(LogLevel, std::string_view)>;
// Replaces the sink; returns the previous one. An empty sink means stderr.
LogSink SetLogSink(LogSink sink);

namespace Debug {
inline void Log(std::string_view text) { ::Korvane::Engine::Log(LogLevel::Info, text); }
inline void LogWarning(std::string_view text) { ::Korvane::Engine::Log(LogLevel::Warning, text); }
inline void LogError(std::string_view text) { ::Korvane::Engine::Log(LogLevel::Error, text); }
} // namespace Debug

// Captures every line while alive (and keeps stderr quiet). Restores the previous sink on exit.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines; }
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(LogLevel level, std::string_view text) const;
    void Clear() { lines.clear(); }

private:
    std::vector<Line> lines;
    LogSink previous;
};

} // namespace Korvane::Engine
