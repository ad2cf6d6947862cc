/*
 * Sends each log line to one process-wide sink, or to stderr while that sink is empty. A capture
 * swaps itself in as the sink and puts the old one back when destroyed, so nested captures must
 * end in reverse order.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace Korvane::Engine {

namespace {
// Built on first use, so even a log call during static initialisation finds a constructed sink.
LogSink& CurrentSink() {
    static LogSink sink;
    return sink;
}
} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void Log(LogLevel level, std::string_view text) {
    if (auto& sink = CurrentSink()) {
        sink(level, text);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
}

LogSink SetLogSink(LogSink sink) {
    LogSink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    previous = SetLogSink([this](LogLevel level, std::string_view text) { lines.push_back({level, std::string(text)}); });
}

LogCapture::~LogCapture() { SetLogSink(std::move(previous)); }

bool LogCapture::Contains(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }

// Matches substrings, case-sensitively; empty text counts every line of that level.
int LogCapture::Count(LogLevel level, std::string_view text) const {
    int n = 0;
    for (const auto& line : lines)
        if (line.level == level && line.text.find(text) != std::string::npos) ++n;
    return n;
}

} // namespace Korvane::Engine
