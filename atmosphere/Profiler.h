#pragma once

#include <chrono>
#include <map>
#include <string>

namespace Welkin {

// Named-section timing, switched on by "enable-profiling". Sections accumulate
// into one process-wide table; Report prints their averages at most every 5 s.
class Profiler {
public:
    struct Entry {
        double totalSeconds = 0.0;
        long count = 0;
    };

    static bool Enabled();
    static void SetEnabled(bool on);
    // Reads "enable-profiling" again (after the configuration was loaded).
    static void Configure();

    static void Add(const std::string& section, double seconds);
    static const std::map<std::string, Entry>& Table();
    static void Reset();

    // The report text: separator, one "%20s: %5.5f ms" line per section with its
    // average, separator. Resets each section's count (its total too, so the next
    // average covers only the next interval).
    static std::string FormatReport();
    // Prints the report to standard output when at least 5000 ms passed since the
    // last one; returns whether it printed.
    static bool PrintIfDue(unsigned int nowMs);

private:
    static std::map<std::string, Entry>& Sections();
    static bool& EnabledFlag();
    static unsigned int& LastPrintMs();
};

// Measures the scope it lives in as one sample of a section.
class ProfileSection {
public:
    explicit ProfileSection(const char* name);
    ~ProfileSection();
    ProfileSection(const ProfileSection&) = delete;
    ProfileSection& operator=(const ProfileSection&) = delete;

private:
    const char* name;
    bool active;
    std::chrono::steady_clock::time_point start;
};

}  // namespace Welkin
