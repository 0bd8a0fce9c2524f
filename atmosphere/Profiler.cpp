/*
 * Keeps process-wide timing totals per named section in function-local statics created on first
 * use. ProfileSection reads steady_clock when it is constructed and adds the elapsed seconds when
 * it is destroyed, but only if profiling was on at construction. PrintIfDue prints a report every
 * 5 s, and FormatReport zeroes each entry as it reads it.
 */
#include "atmosphere/Profiler.h"

#include "atmosphere/Configuration.h"

#include <cstdio>

namespace Welkin {

std::map<std::string, Profiler::Entry>& Profiler::Sections() {
    static std::map<std::string, Entry> sections;
    return sections;
}

bool& Profiler::EnabledFlag() {
    static bool enabled = false;
    return enabled;
}

unsigned int& Profiler::LastPrintMs() {
    static unsigned int last = 0;
    return last;
}

bool Profiler::Enabled() { return EnabledFlag(); }

void Profiler::SetEnabled(bool on) { EnabledFlag() = on; }

void Profiler::Configure() {
    bool on = false;
    Configuration::Get("enable-profiling", on);
    EnabledFlag() = on;
}

void Profiler::Add(const std::string& section, double seconds) {
    // operator[] creates a zeroed entry the first time a section name is seen.
    Entry& e = Sections()[section];
    e.totalSeconds += seconds;
    ++e.count;
}

const std::map<std::string, Profiler::Entry>& Profiler::Table() { return Sections(); }

void Profiler::Reset() {
    Sections().clear();
    LastPrintMs() = 0;
}

std::string Profiler::FormatReport() {
    static const char* kSeparator = "======================================\n";
    std::string out = kSeparator;
    char line[256];
    for (auto& entry : Sections()) {
        Entry& e = entry.second;
        // A section with no samples since the last report prints 0 instead of dividing by zero.
        const double averageMs = e.count > 0 ? e.totalSeconds / e.count * 1000.0 : 0.0;
        std::snprintf(line, sizeof line, "%20s: %5.5f ms\n", entry.first.c_str(), averageMs);
        out += line;
        e.count = 0;
        e.totalSeconds = 0.0;
    }
    out += kSeparator;
    return out;
}

bool Profiler::PrintIfDue(unsigned int nowMs) {
    if (!Enabled()) return false;
    // The first call only records the time, so the first report comes 5 s later. A stored time of
    // 0 means nothing has been recorded yet.
    if (LastPrintMs() == 0) {
        LastPrintMs() = nowMs;
        return false;
    }
    // Unsigned subtraction still gives the right interval after the millisecond counter wraps
    // around.
    if (nowMs - LastPrintMs() < 5000) return false;
    LastPrintMs() = nowMs;
    const std::string report = FormatReport();
    std::fputs(report.c_str(), stdout);
    std::fflush(stdout);
    return true;
}

// active is fixed at construction, so switching profiling on mid-scope never adds a sample that
// has no start time.
ProfileSection::ProfileSection(const char* n) : name(n), active(Profiler::Enabled()) {
    if (active) start = std::chrono::steady_clock::now();
}

ProfileSection::~ProfileSection() {
    if (!active) return;
    const auto end = std::chrono::steady_clock::now();
    Profiler::Add(name, std::chrono::duration<double>(end - start).count());
}

}  // namespace Welkin
