/*
 * Keeps the engine's tunables as text in one process-wide key-to-value map, filled from a file by
 * Load or at run time by Set, and converts the text on each Get. GetWithin turns a value it had to
 * clamp or reject into a notice. Notices are gathered once each under a mutex until the host takes
 * them with TakeNotices.
 */
#include "atmosphere/Configuration.h"

#include "atmosphere/ClassicNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <locale>
#include <mutex>
#include <sstream>
#include <set>
#include <cstdlib>
#include <filesystem>

namespace Welkin {

std::map<std::string, std::string>& Configuration::Store() {
    // A function-local static is built on first use, so the map exists even when asked for from
    // another static's constructor.
    static std::map<std::string, std::string> store;
    return store;
}

bool Configuration::ParseLine(const std::string& line, std::string& key, std::string& value) {
    std::string filtered;
    filtered.reserve(line.size());
    for (char c : line) {
        // Only the characters '!' to '}' survive, so blanks vanish anywhere: "fog level = 3" gives
        // key "foglevel" and value "3".
        if (c >= '!' && c <= '}') filtered.push_back(c);
    }
    // A '#' comments the line out only when it is the first character kept.
    if (filtered.empty() || filtered[0] == '#') return false;
    const std::size_t eq = filtered.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    const std::size_t next = filtered.find('=', eq + 1);
    // The value ends at a second '=', if any: "a=1=2" gives value "1".
    std::string v = filtered.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1);
    // "a=" is skipped, so an earlier value of a stays.
    if (v.empty()) return false;
    key = filtered.substr(0, eq);
    value = v;
    return true;
}

Configuration::LoadResult Configuration::Load(const std::string& path) {
    std::error_code ec;
    // A missing file leaves the store as it was; a file that exists clears it even if it then
    // fails to open.
    if (!std::filesystem::exists(path, ec)) return kMissing;
    Store().clear();
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return kUnreadable;
    std::string line;
    char buffer[1024];
    bool ok = true;
    // Lines are reassembled from fixed chunks so that an over-long line is still
    // taken whole instead of spilling its tail into a bogus second entry.
    while (std::fgets(buffer, sizeof buffer, file)) {
        line += buffer;
        // A chunk without its newline is held until the rest of the line arrives.
        if (line.empty() || line.back() != '\n') continue;
        std::string key, value;
        if (ParseLine(line, key, value)) Store()[key] = value;
        line.clear();
    }
    // On a read error the entries already stored stay, but the unfinished last line is dropped.
    if (std::ferror(file)) ok = false;
    std::fclose(file);
    if (!ok) return kUnreadable;
    std::string key, value;
    // The last line may lack a newline; it is parsed here, and an empty leftover parses to false.
    if (ParseLine(line, key, value)) Store()[key] = value;
    return kLoaded;
}

bool Configuration::Get(const std::string& key, std::string& value) {
    const auto it = Store().find(key);
    if (it == Store().end()) return false;
    value = it->second;
    return true;
}

bool Configuration::Get(const std::string& key, double& value) {
    std::string text;
    if (!Get(key, text)) return false;
    value = ClassicNumber::ToDouble(text);
    return true;
}

bool Configuration::Get(const std::string& key, float& value) {
    double d = 0.0;
    if (!Get(key, d)) return false;
    value = static_cast<float>(d);
    return true;
}

bool Configuration::Get(const std::string& key, int& value) {
    std::string text;
    if (!Get(key, text)) return false;
    value = ClassicNumber::ToInt(text);
    return true;
}

bool Configuration::Get(const std::string& key, bool& value) {
    std::string text;
    if (!Get(key, text)) return false;
    value = text == "yes" || text == "true";
    return true;
}

namespace {
struct Notices {
    std::mutex mutex;
    std::vector<std::string> pending;
    std::set<std::string> given;  // a value read at every weather change is noted once
};
Notices& TheNotices() {
    static Notices notices;
    return notices;
}

std::string ClassicText(double number) {
    std::ostringstream text;
    // The classic locale writes a decimal point whatever the host's locale.
    text.imbue(std::locale::classic());
    text << number;
    return text.str();
}

void Note(const std::string& key, const std::string& value, const std::string& lowest, const std::string& highest,
          const std::string& used) {
    Configuration::AddNotice("Welkin.config: " + key + " = " + value + " is outside " + lowest + " to " + highest +
                             "; " + used + " is used");
}
}  // namespace

void Configuration::AddNotice(const std::string& notice) {
    Notices& notices = TheNotices();
    std::lock_guard<std::mutex> lock(notices.mutex);
    // insert reports false for a notice given before, so it is not queued again, even after
    // TakeNotices emptied the queue.
    if (notices.given.insert(notice).second) notices.pending.push_back(notice);
}

bool Configuration::GetWithin(const std::string& key, int& value, int lowest, int highest) {
    std::string text;
    if (!Get(key, text)) return false;
    double number = 0.0;
    const bool parsed = ClassicNumber::Parse(text, number);
    // An int must also be whole: 2.5 inside the range is not taken as it stands.
    if (parsed && number >= lowest && number <= highest && number == std::floor(number)) {
        value = static_cast<int>(number);
        return true;
    }
    // Range 1 to 10: "20" gives 10, "2.7" gives 2 (truncated), "abc" keeps the caller's default;
    // each of these adds a notice and still returns true.
    value = !parsed ? value : number < lowest ? lowest : number > highest ? highest : static_cast<int>(number);
    Note(key, text, std::to_string(lowest), std::to_string(highest), std::to_string(value));
    return true;
}

bool Configuration::GetWithin(const std::string& key, double& value, double lowest, double highest) {
    std::string text;
    if (!Get(key, text)) return false;
    double number = 0.0;
    const bool parsed = ClassicNumber::Parse(text, number);
    if (parsed && number >= lowest && number <= highest) {
        value = number;
        return true;
    }
    // Text that does not parse keeps the caller's default; a number outside is clamped to the
    // nearer end.
    value = !parsed ? value : std::clamp(number, lowest, highest);
    Note(key, text, ClassicText(lowest), ClassicText(highest), ClassicText(value));
    return true;
}

std::vector<std::string> Configuration::TakeNotices() {
    Notices& notices = TheNotices();
    std::lock_guard<std::mutex> lock(notices.mutex);
    std::vector<std::string> taken;
    // Swapping hands the queue over and empties it under the same lock; the set of given notices
    // is kept.
    taken.swap(notices.pending);
    return taken;
}

void Configuration::Set(const std::string& key, const std::string& value) { Store()[key] = value; }

void Configuration::Clear() { Store().clear(); }

std::size_t Configuration::Size() { return Store().size(); }

void SetConfigOption(const std::string& key, const std::string& value) { Configuration::Set(key, value); }

}  // namespace Welkin
