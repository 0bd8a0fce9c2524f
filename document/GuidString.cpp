/*
 * Builds GUID texts. FormatGuidString prints 16 bytes in the GUID field layout. MakeGuidString
 * fills 16 bytes from getrandom, falls back to std::random_device, sets the version and variant
 * bits, and formats the result.
 */
#include "GuidString.h"

#include <sys/random.h>

#include <cstdio>
#include <random>
#include <stdexcept>

std::string FormatGuidString(const std::uint8_t b[16]) {
    // b[3] is widened before the 24-bit shift so that 255 << 24 cannot overflow int.
    const unsigned data1 = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<unsigned>(b[3]) << 24);
    const unsigned data2 = b[4] | (b[5] << 8);
    const unsigned data3 = b[6] | (b[7] << 8);
    char text[40];
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X%02X%02X%02X%02X%02X%02X", data1, data2, data3,
                  b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

std::string MakeGuidString() {
    std::uint8_t bytes[16];
    std::size_t filled = 0;
    // getrandom may return fewer bytes than asked for; the loop resumes at the filled offset and
    // stops on an error or a zero return.
    while (filled < sizeof bytes) {
        const ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (got <= 0) break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled < sizeof bytes) {
        std::random_device device;  // fall back to the library's entropy source
        for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(device());
    }
    // Mark as a version-4 (random) GUID, as the system's generator does.
    bytes[7] = static_cast<std::uint8_t>((bytes[7] & 0x0F) | 0x40);
    // The top two bits of byte 8 become 10, the variant marker.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return FormatGuidString(bytes);
}
