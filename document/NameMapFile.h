// name_map.dat: generated material names mapped to the names they had in the
// modelling tool, used to recognise lamp and plant materials.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

using NameMap = std::map<std::string, std::string>;

extern const char* const kNameMapFileName;     // "name_map.dat"
extern const char* const kNameMapFormatError;  // "Invalid format - name_map.dat"

// Inserts the entries of the bytes into `map`; a key seen twice keeps its
// first value. Only the magic is checked of the header. Truncated data or an
// impossible count throw the format error.
void ParseNameMap(const std::uint8_t* data, std::size_t size, NameMap& map);

// Reads "name_map.dat" of the workspace directory into `map`.
void ReadNameMap(const std::string& workspacePath, NameMap& map);

std::vector<std::uint8_t> EncodeNameMap(const NameMap& map);

// The authored name stored for a generated name, or "" when there is none.
std::string LookUpAuthoredName(const NameMap& map, const std::string& generatedName);
