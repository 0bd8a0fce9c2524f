// Process-wide section timing. A value is a start time while its section
// runs and the elapsed seconds after it ended. The collision tree thread and
// the GUI thread both use it, so every access takes the one mutex.
#pragma once

#include <map>
#include <mutex>
#include <string>

class ProfileTable {
public:
    static ProfileTable& Instance();

    void Begin(const std::string& section);
    void End(const std::string& section);
    void Clear();

    // A copy of the table, ordered by section name.
    std::map<std::string, double> Snapshot() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, double> seconds_;
};

void ProfileBegin(const std::string& section);
void ProfileEnd(const std::string& section);
