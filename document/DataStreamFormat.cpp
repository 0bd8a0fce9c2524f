/*
 * Implements the byte encoding declared in the header. DataStreamReader walks a borrowed buffer
 * with a moving offset and checks the bounds of each read before it advances. DataStreamWriter
 * appends to its own vector. RoundExtended does the work of decoding 80-bit extended reals for
 * both float and double, taking the field widths as parameters, and EncodeExtendedReal converts in
 * the other direction. ReadWholeFile and WriteWholeFile move whole files to and from the byte
 * vectors the reader and writer use.
 */
#include "DataStreamFormat.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>



namespace {

// The 80-bit format has a 15-bit exponent field, so 0x7FFF is its all-ones value.
constexpr int kExtendedBias = 16383;
constexpr int kExtendedMaxExponent = 0x7FFF;

// The value must be nonzero, because __builtin_clzll is undefined for 0; RoundExtended returns for
// a zero mantissa before it calls this.
int HighestBit(std::uint64_t value) { return 63 - __builtin_clzll(value); }

// Shifts right by `shift` (1..64) and rounds to nearest, ties to even.
std::uint64_t ShiftRoundEven(std::uint64_t value, int shift) {
    // At 65 or more, even the half bit lies above every bit of a 64-bit value, so the result
    // rounds to 0.
    if (shift >= 65) return 0;
    // Shifting a 64-bit value by 64 is undefined in C++, so shift 64 is handled apart: the
    // quotient is 0 and the whole value is the remainder.
    const std::uint64_t quotient = shift == 64 ? 0 : value >> shift;
    const std::uint64_t remainder = shift == 64 ? value : value & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    // Example with shift 2: 0b1011 gives quotient 2 and remainder 3 > half 2, so the result is 3;
    // 0b1010 gives remainder 2 == half with an even quotient, so it stays 2.
    if (remainder > half || (remainder == half && (quotient & 1))) return quotient + 1;
    return quotient;
}

// memcpy reinterprets the bits without breaking aliasing rules.
float FloatFromBits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double DoubleFromBits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The IEEE bit pattern nearest to an 80-bit extended value (round to nearest,
// ties to even) in a binary format of `fractionBits` stored fraction bits and
// `exponentBits` exponent bits. An all-ones exponent reads as infinity with
// the sign, whatever the mantissa.
std::uint64_t RoundExtended(const std::uint8_t bytes[10], int fractionBits, int exponentBits) {
    // Gives 127 for float's 8 exponent bits and 1023 for double's 11.
    const int bias = (1 << (exponentBits - 1)) - 1;
    const std::uint64_t sign = (bytes[0] & 0x80) ? std::uint64_t{1} << (fractionBits + exponentBits) : 0;
    const std::uint64_t infinity = sign | (std::uint64_t((1 << exponentBits) - 1) << fractionBits);
    // Byte 0 holds the sign and the high exponent bits. Bytes 2 to 9 are the 64-bit mantissa,
    // big-endian, with an explicit integer bit.
    const int exponent = ((bytes[0] & 0x7F) << 8) | bytes[1];
    std::uint64_t mantissa = 0;
    for (int i = 2; i < 10; ++i) mantissa = (mantissa << 8) | bytes[i];

    if (exponent == kExtendedMaxExponent) return infinity;
    // With a zero mantissa and any exponent below the maximum, the result is a zero that keeps the
    // sign.
    if (mantissa == 0) return sign;

    // value = mantissa * 2^scale; a zero exponent is the denormal range, whose
    // scale equals that of exponent 1.
    const int scale = (exponent == 0 ? 1 : exponent) - kExtendedBias - 63;
    // Trace for 1.0: exponent 16383 and mantissa 2^63 give scale -63 and top 63, so binaryExponent
    // is 0. For float, shift is 40, the significand is 2^23, and the biased exponent is 127, which
    // gives the pattern of 1.0f.
    const int top = HighestBit(mantissa);
    int binaryExponent = top + scale;  // value is in [2^e, 2^(e+1))
    // Too large for the target format, even before rounding.
    if (binaryExponent > bias) return infinity;

    // Normal range of the target: from -126 for float and from -1022 for double.
    if (binaryExponent >= 1 - bias) {
        const int shift = top - fractionBits;
        // A negative shift means the mantissa has fewer significant bits than the target; shifting
        // it left is exact.
        std::uint64_t significand = shift > 0 ? ShiftRoundEven(mantissa, shift) : mantissa << -shift;
        // For example, a float significand of 24 one-bits that rounds up to 2^24 is halved, and
        // the exponent goes up by one.
        if (significand == (std::uint64_t{1} << (fractionBits + 1))) {  // rounding carried into a new bit
            significand >>= 1;
            ++binaryExponent;
            if (binaryExponent > bias) return infinity;
        }
        const std::uint64_t biased = static_cast<std::uint64_t>(binaryExponent + bias);
        // The mask drops the leading integer bit, which IEEE formats leave implicit.
        return sign | (biased << fractionBits) | (significand & ((std::uint64_t{1} << fractionBits) - 1));
    }

    // Denormal: the result is k * 2^(1 - bias - fractionBits). A carry into the
    // exponent field yields the smallest normal, whose bit pattern is exactly k.
    const int shift = (1 - bias - fractionBits) - scale;  // always positive here
    // Values below half the smallest denormal round to a signed zero.
    return sign | ShiftRoundEven(mantissa, shift);
}

}  // namespace

// The float pattern sits in the low 32 bits of the result.
float DecodeExtendedReal(const std::uint8_t bytes[10]) {
    return FloatFromBits(static_cast<std::uint32_t>(RoundExtended(bytes, 23, 8)));
}

double DecodeExtendedRealDouble(const std::uint8_t bytes[10]) { return DoubleFromBits(RoundExtended(bytes, 52, 11)); }

void EncodeExtendedReal(double value, std::uint8_t bytes[10]) {
    // signbit keeps the sign of -0.0, which a comparison with zero would lose.
    std::uint32_t sign = std::signbit(value) ? 0x8000u : 0u;
    std::uint32_t exponent = 0;
    std::uint64_t mantissa = 0;
    if (std::isnan(value)) {
        exponent = kExtendedMaxExponent;
        mantissa = 0xC000000000000000ull;
    } else if (std::isinf(value)) {
        exponent = kExtendedMaxExponent;
        mantissa = 0x8000000000000000ull;
    } else if (value != 0.0) {
        int binaryExponent = 0;
        // Trace for 3.0: frexp gives 0.75 and exponent 2, so the mantissa becomes
        // 0xC000000000000000 and the stored exponent becomes 16384.
        const double fraction = std::frexp(std::fabs(value), &binaryExponent);  // [0.5, 1)
        mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));       // exact: 53 bits
        exponent = static_cast<std::uint32_t>(binaryExponent + kExtendedBias - 1);
    }
    // A zero value leaves exponent and mantissa at 0, so only the sign is stored.
    const std::uint32_t head = sign | exponent;
    bytes[0] = static_cast<std::uint8_t>(head >> 8);
    bytes[1] = static_cast<std::uint8_t>(head);
    // The mantissa is stored most significant byte first.
    for (int i = 0; i < 8; ++i) bytes[2 + i] = static_cast<std::uint8_t>(mantissa >> (56 - 8 * i));
}

DataStreamReader::DataStreamReader(const std::uint8_t* data, std::size_t size, std::string formatError)
    : data_(data), size_(size), formatError_(std::move(formatError)) {}

void DataStreamReader::Fail() const { throw std::runtime_error(formatError_); }

void DataStreamReader::Require(std::size_t bytes) const {
    if (bytes > Remaining()) Fail();
}

void DataStreamReader::RequireRecords(std::uint32_t count, std::size_t minimumRecordBytes) const {
    // A minimum of 0 counts as 1, which avoids a division by zero and still bounds the count by
    // the remaining bytes.
    if (minimumRecordBytes == 0) minimumRecordBytes = 1;
    // For example, with 100 bytes left and 8-byte records, a count above 12 fails.
    if (count > Remaining() / minimumRecordBytes) Fail();
}

std::uint32_t DataStreamReader::ReadU32() {
    Require(4);
    const std::uint8_t* p = data_ + offset_;
    offset_ += 4;
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

// Only values from 1 to 0x7FFFFFFF read as true; 0 and any value with the top bit set read as
// false.
bool DataStreamReader::ReadBool() { return static_cast<std::int32_t>(ReadU32()) > 0; }

float DataStreamReader::ReadReal() {
    // The offset moves only after a successful decode, so a failed read leaves the reader where it
    // was.
    Require(10);
    const float value = DecodeExtendedReal(data_ + offset_);
    offset_ += 10;
    return value;
}

double DataStreamReader::ReadRealDouble() {
    Require(10);
    const double value = DecodeExtendedRealDouble(data_ + offset_);
    offset_ += 10;
    return value;
}

std::string DataStreamReader::ReadString() {
    const std::uint32_t length = ReadU32();
    // The length comes from the file, so it is checked against the remaining bytes before any
    // string is built.
    Require(length);
    std::string text(reinterpret_cast<const char*>(data_ + offset_), length);
    offset_ += length;
    return text;
}

void DataStreamWriter::WriteU32(std::uint32_t value) {
    // The least significant byte comes first.
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void DataStreamWriter::WriteBool(bool value) { WriteU32(value ? 1u : 0u); }

void DataStreamWriter::WriteReal(double value) {
    std::uint8_t encoded[10];
    EncodeExtendedReal(value, encoded);
    bytes_.insert(bytes_.end(), encoded, encoded + 10);
}

void DataStreamWriter::WriteString(const std::string& value) {
    // The byte count must fit the u32 length prefix.
    if (value.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("string too long");
    WriteU32(static_cast<std::uint32_t>(value.size()));
    bytes_.insert(bytes_.end(), value.begin(), value.end());
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path, const std::string& formatError) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(formatError);
    // The size comes from seeking to the end; a negative position means the stream could not
    // report it.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) throw std::runtime_error(formatError);
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // An empty file skips the read and returns an empty vector.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) throw std::runtime_error(formatError);
    return bytes;
}

void WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // trunc replaces any existing content. The second check catches a failed write after the open
    // succeeded.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("Cannot write " + path);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("Cannot write " + path);
}


