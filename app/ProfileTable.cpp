/*
 * One function-local table, made on first use, maps each section name to a steady-clock reading:
 * Begin stores the current time and End turns it into the elapsed seconds.
 */
#include "ProfileTable.h"

#include <chrono>
#include <cstdio>

namespace {
double NowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

ProfileTable& ProfileTable::Instance() {
    static ProfileTable table;
    return table;
}

void ProfileTable::Begin(const std::string& section) {
    std::lock_guard<std::mutex> lock(mutex_);
    seconds_[section] = NowSeconds();
}

void ProfileTable::End(const std::string& section) {
    std::lock_guard<std::mutex> lock(mutex_);
    double& value = seconds_[section];
    // Example: Begin at 100.00 s and End at 100.25 s leave 0.25. An End without a Begin finds a
    // fresh 0 from operator[] and stores the raw clock reading.
    value = NowSeconds() - value;
}

void ProfileTable::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    seconds_.clear();
}

std::map<std::string, double> ProfileTable::Snapshot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return seconds_;
}

void ProfileBegin(const std::string& section) { ProfileTable::Instance().Begin(section); }
void ProfileEnd(const std::string& section) { ProfileTable::Instance().End(section); }
