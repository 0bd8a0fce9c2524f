// GUID texts name workspaces and engine entities.
#pragma once

#include <cstdint>
#include <string>

// Formats 16 bytes as "%08X-%04X-%04X-%02X%02X%02X%02X%02X%02X%02X%02X"
// (Data1..Data3 taken little-endian, as a GUID structure lays them out).
std::string FormatGuidString(const std::uint8_t bytes[16]);

// A new GUID text from 128 random bits of the operating system.
std::string MakeGuidString();
