// The binary encoding shared by scene.dat, name_map.dat and presets.dat:
// little-endian u32, booleans as u32, strings as a u32 byte count followed by
// UTF-8, and reals as big-endian 80-bit extended values, held as 32-bit floats
// or, for times and angles that need them, as doubles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>



// Converts one big-endian 80-bit extended real to the nearest 32-bit float
// (round to nearest, ties to even). An all-ones exponent reads as infinity
// with the sign, whatever the mantissa.
float DecodeExtendedReal(const std::uint8_t bytes[10]);
// The same to the nearest double: Julian days and geographic angles need
// more than a float's 24 bits (a float holds a Julian day to 15 minutes).
double DecodeExtendedRealDouble(const std::uint8_t bytes[10]);

// Writes `value` as a big-endian 80-bit extended real. Every double is
// representable, so the encoding is exact.
void EncodeExtendedReal(double value, std::uint8_t bytes[10]);

// Reads the encoding from a byte buffer it does not own. Every read is bounds
// checked: running past the end throws std::runtime_error with the message
// given at construction (e.g. "Invalid format - scene.dat").
class DataStreamReader {
public:
    DataStreamReader(const std::uint8_t* data, std::size_t size, std::string formatError);

    std::uint32_t ReadU32();
    bool ReadBool();
    float ReadReal();
    double ReadRealDouble();
    std::string ReadString();

    std::size_t Remaining() const { return size_ - offset_; }

    // Throws the format error unless `count` records of at least
    // `minimumRecordBytes` each can still follow. Guards every resize driven
    // by a count read from the file.
    void RequireRecords(std::uint32_t count, std::size_t minimumRecordBytes) const;

    [[noreturn]] void Fail() const;

private:
    void Require(std::size_t bytes) const;

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
    std::string formatError_;
};

// Appends the encoding to a growing byte buffer.
class DataStreamWriter {
public:
    void WriteU32(std::uint32_t value);
    void WriteBool(bool value);
    void WriteReal(double value);
    void WriteString(const std::string& value);

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// Byte sizes of the encoded primitives, for record size bounds.
constexpr std::size_t kU32Bytes = 4;
constexpr std::size_t kBoolBytes = 4;
constexpr std::size_t kRealBytes = 10;
constexpr std::size_t kEmptyStringBytes = 4;

// Reads a whole file into memory; throws `formatError` when it cannot be read.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path, const std::string& formatError);

// Writes bytes to a file, replacing it; throws std::runtime_error on failure.
void WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);


