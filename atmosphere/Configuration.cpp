#include "atmosphere/Configuration.h"

#include "atmosphere/ClassicNumber.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace Welkin {

std::map<std::string, std::string>& Configuration::Store() {
    static std::map<std::string, std::string> store;
    return store;
}

bool Configuration::ParseLine(const std::string& line, std::string& key, std::string& value) {
    std::string filtered;
    filtered.reserve(line.size());
    for (char c : line) {
        if (c >= '!' && c <= '}') filtered.push_back(c);
    }
    if (filtered.empty() || filtered[0] == '#') return false;
    const std::size_t eq = filtered.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    const std::size_t next = filtered.find('=', eq + 1);
    std::string v = filtered.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1);
    if (v.empty()) return false;
    key = filtered.substr(0, eq);
    value = v;
    return true;
}

Configuration::LoadResult Configuration::Load(const std::string& path) {
    std::error_code ec;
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
        if (line.empty() || line.back() != '\n') continue;
        std::string key, value;
        if (ParseLine(line, key, value)) Store()[key] = value;
        line.clear();
    }
    if (std::ferror(file)) ok = false;
    std::fclose(file);
    if (!ok) return kUnreadable;
    std::string key, value;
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

void Configuration::Set(const std::string& key, const std::string& value) { Store()[key] = value; }

void Configuration::Clear() { Store().clear(); }

std::size_t Configuration::Size() { return Store().size(); }

void SetConfigOption(const std::string& key, const std::string& value) { Configuration::Set(key, value); }

}  // namespace Welkin
