#pragma once

#include <map>
#include <string>
#include <vector>

namespace Welkin {

// The engine's process-wide tunables, read from "Welkin.config" and changeable at
// run time. Every Get leaves its output untouched when the key is absent, so the
// caller stores its default first and then asks.
class Configuration {
public:
    enum LoadResult { kLoaded = 0, kMissing = 1, kUnreadable = 2 };

    // Clears the store and reads the file. Later lines replace earlier values.
    static LoadResult Load(const std::string& path);

    // Splits one configuration line into key and value after removing every
    // character outside '!'..'}' (blanks, tabs, '~', control characters).
    // Returns false for empty lines, comments and lines without a value.
    static bool ParseLine(const std::string& line, std::string& key, std::string& value);

    static bool Get(const std::string& key, double& value);
    static bool Get(const std::string& key, float& value);
    static bool Get(const std::string& key, int& value);
    // True exactly for "yes" and "true" (case-sensitive); anything else is false.
    static bool Get(const std::string& key, bool& value);
    static bool Get(const std::string& key, std::string& value);

    // Get for a count or size that must stay within [lowest, highest] (a
    // value the engine would allocate by, loop over or divide by): a value
    // outside, or not a number, is brought to the nearer end, and a notice
    // naming the key, the value and the range is kept for the host to log.
    static bool GetWithin(const std::string& key, int& value, int lowest, int highest);
    static bool GetWithin(const std::string& key, double& value, double lowest, double highest);
    // Keeps a notice about a configured value the engine could not take as
    // it was (a repeated notice is kept once).
    static void AddNotice(const std::string& notice);
    // The notices kept since the last call, each different notice once.
    static std::vector<std::string> TakeNotices();

    static void Set(const std::string& key, const std::string& value);
    static void Clear();
    static std::size_t Size();

private:
    static std::map<std::string, std::string>& Store();
};

// Overwrites or adds one configuration entry at run time.
void SetConfigOption(const std::string& key, const std::string& value);

}  // namespace Welkin
