/*
 * Tests for the data stream format and its 80-bit extended reals. Decoding to float and to double,
 * and encoding from double, are compared bit for bit with the x86 hardware conversions, using
 * helpers that turn a long double into ten big-endian bytes and back. The writer and reader are
 * tested as a pair: byte order, booleans, strings, reals, and the exact error message when data
 * runs out.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>

#include "DataStreamFormat.h"

// The hardware reference only works where long double is the 80-bit type with a 64-bit mantissa.
static_assert(LDBL_MANT_DIG == 64, "these tests compare against the x86 80-bit long double");

namespace {

// The x86 long double in memory is the same 80-bit format, little-endian.
void BigEndianFromLongDouble(long double value, std::uint8_t out[10]) {
    // The buffer is sizeof(long double) long and zeroed, but only its first ten bytes hold the
    // value. They are reversed, so out[0] holds the sign and high exponent bits.
    std::uint8_t raw[sizeof(long double)] = {};
    std::memcpy(raw, &value, sizeof value);
    for (int i = 0; i < 10; ++i) out[i] = raw[9 - i];
}

long double LongDoubleFromBigEndian(const std::uint8_t in[10]) {
    // Zeroing covers the padding bytes beyond the ten, so the memcpy reads no indeterminate bytes.
    std::uint8_t raw[sizeof(long double)] = {};
    for (int i = 0; i < 10; ++i) raw[i] = in[9 - i];
    long double value;
    std::memcpy(&value, raw, sizeof value);
    return value;
}

// Compares bits rather than values, so -0 and +0 differ and every rounding difference fails the
// test.
bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(ExtendedReal, DecodesLikeTheHardwareForSpecialAndRoundingCases) {
    const long double cases[] = {
        0.0L, -0.0L, 1.0L, -1.0L, 0.1L, -123456.789L, 3.4028234663852886e38L,
        // halfway between two floats: ties go to the even neighbour
        1.0L + std::ldexp(1.0L, -24), 1.0L + 3 * std::ldexp(1.0L, -24),
        // just above halfway rounds up
        1.0L + std::ldexp(1.0L, -24) + std::ldexp(1.0L, -60),
        // rounds up past the largest float into infinity, and far beyond it
        3.4028235677973366e38L, 1e300L, -1e4000L,
        // float denormals, the smallest one and below half of it
        1e-40L, -1e-44L, std::ldexp(1.0L, -149), std::ldexp(1.0L, -150), std::ldexp(1.0L, -150) * 1.0000001L,
        std::ldexp(1.0L, -151), 1e-4000L,
        // 80-bit denormal
        std::numeric_limits<long double>::denorm_min(),
        // rounding that carries into the exponent and into the smallest normal
        std::ldexp(1.0L, 1) - std::ldexp(1.0L, -30), std::ldexp(1.0L, -126) - std::ldexp(1.0L, -152),
        std::numeric_limits<long double>::infinity(), -std::numeric_limits<long double>::infinity(),
    };
    for (long double value : cases) {
        std::uint8_t bytes[10];
        BigEndianFromLongDouble(value, bytes);
        // The cast from long double to float is the hardware reference rounding each case must
        // match.
        EXPECT_TRUE(SameFloat(DecodeExtendedReal(bytes), static_cast<float>(value)))
            << "value " << static_cast<double>(value);
    }
}

TEST(ExtendedReal, AllOnesExponentReadsAsInfinityWithSign) {
    // The exponent is all ones and the fraction is non-zero, which the hardware treats as NaN; the
    // decoder is still expected to return an infinity carrying the sign bit.
    std::uint8_t nan[10] = {0x7F, 0xFF, 0xC0, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(DecodeExtendedReal(nan), std::numeric_limits<float>::infinity());
    nan[0] = 0xFF;
    EXPECT_EQ(DecodeExtendedReal(nan), -std::numeric_limits<float>::infinity());
}

TEST(ExtendedReal, RandomPatternsMatchTheHardware) {
    std::mt19937_64 random(20261213);
    for (int i = 0; i < 200000; ++i) {
        std::uint8_t bytes[10];
        const std::uint64_t a = random(), b = random();
        for (int k = 0; k < 8; ++k) bytes[2 + k] = static_cast<std::uint8_t>(a >> (8 * k));
        // Exponents concentrated around the float range so rounding paths are hit.
        int exponent = 16383 + static_cast<int>(static_cast<std::int64_t>(b % 400) - 200);
        // When bit 16 is set, any exponent below the all-ones value is chosen instead, reaching
        // far outside the float range.
        if (b & 0x10000) exponent = static_cast<int>((b >> 20) % 0x7FFF);
        // Bits 32 and 33 are both clear in one case of four, forcing exponent 0 so the 80-bit
        // denormals are hit.
        if ((b & 0x300000000ull) == 0) exponent = 0;
        bytes[0] = static_cast<std::uint8_t>(((b >> 40) & 1 ? 0x80 : 0) | (exponent >> 8));
        bytes[1] = static_cast<std::uint8_t>(exponent);
        // The hardware treats a missing integer bit with a non-zero exponent as invalid.
        if (exponent != 0) bytes[2] |= 0x80;
        if (exponent == 0) bytes[2] &= 0x7F;
        ASSERT_TRUE(SameFloat(DecodeExtendedReal(bytes), static_cast<float>(LongDoubleFromBigEndian(bytes))))
            << "case " << i;
    }
}

// The double reading of times and angles rounds as the hardware does, over
// exponents around the double range, its denormals and beyond.
TEST(ExtendedReal, DoublePatternsMatchTheHardware) {
    std::mt19937_64 random(20261214);
    for (int i = 0; i < 200000; ++i) {
        std::uint8_t bytes[10];
        const std::uint64_t a = random(), b = random();
        for (int k = 0; k < 8; ++k) bytes[2 + k] = static_cast<std::uint8_t>(a >> (8 * k));
        // A spread of plus or minus 1100 reaches past double's exponent range of about 1023 in
        // both directions, into its denormals and beyond its largest values.
        int exponent = 16383 + static_cast<int>(static_cast<std::int64_t>(b % 2200) - 1100);
        if (b & 0x10000) exponent = static_cast<int>((b >> 20) % 0x7FFF);
        if ((b & 0x300000000ull) == 0) exponent = 0;
        bytes[0] = static_cast<std::uint8_t>(((b >> 40) & 1 ? 0x80 : 0) | (exponent >> 8));
        bytes[1] = static_cast<std::uint8_t>(exponent);
        if (exponent != 0) bytes[2] |= 0x80;
        if (exponent == 0) bytes[2] &= 0x7F;
        const double expected = static_cast<double>(LongDoubleFromBigEndian(bytes));
        const double actual = DecodeExtendedRealDouble(bytes);
        ASSERT_EQ(0, std::memcmp(&expected, &actual, sizeof actual)) << "case " << i << ": " << expected << " vs " << actual;
    }
    // Halfway between two doubles goes to the even one; a Julian day keeps its minutes.
    std::uint8_t bytes[10];
    // 1 + 2^-53 lies exactly halfway between 1 and the next double, 1 + 2^-52, so a tie to even
    // gives 1.0.
    BigEndianFromLongDouble(1.0L + std::ldexp(1.0L, -53), bytes);
    EXPECT_EQ(1.0, DecodeExtendedRealDouble(bytes));
    // Near 2455013 a float's spacing is 0.25, six hours, so the .5417 fraction survives only in
    // the double reading.
    BigEndianFromLongDouble(2455013.5417L, bytes);
    EXPECT_EQ(static_cast<double>(2455013.5417L), DecodeExtendedRealDouble(bytes));
}

TEST(ExtendedReal, EncodesDoublesExactly) {
    // 1e-310 and -4.9e-324 are double denormals; they become normal 80-bit values, and the
    // encoding must still match the hardware.
    const double cases[] = {0.0, -0.0, 1.0, -2.5, 0.1, 1e-310, -4.9e-324, 1.7976931348623157e308,
                            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (double value : cases) {
        std::uint8_t ours[10], hardware[10];
        EncodeExtendedReal(value, ours);
        BigEndianFromLongDouble(static_cast<long double>(value), hardware);
        EXPECT_EQ(0, std::memcmp(ours, hardware, 10)) << value;
        // Reading the encoded bytes back through the hardware must give the original double,
        // signed zeros included.
        EXPECT_EQ(static_cast<double>(LongDoubleFromBigEndian(ours)), value);
    }
}

TEST(DataStream, WriterAndReaderAgree) {
    DataStreamWriter out;
    out.WriteU32(0xDEADBEEF);
    out.WriteBool(true);
    out.WriteBool(false);
    out.WriteString("");
    out.WriteString("Grüße");
    out.WriteReal(-0.25);
    const auto& bytes = out.Bytes();
    // The first byte written for 0xDEADBEEF is its lowest, 0xEF.
    EXPECT_EQ(bytes[0], 0xEF);  // little-endian
    // The third argument is the message thrown on any format error, as the later tests check.
    DataStreamReader in(bytes.data(), bytes.size(), "bad");
    EXPECT_EQ(in.ReadU32(), 0xDEADBEEFu);
    EXPECT_TRUE(in.ReadBool());
    EXPECT_FALSE(in.ReadBool());
    EXPECT_EQ(in.ReadString(), "");
    EXPECT_EQ(in.ReadString(), "Grüße");
    // The real is written from a double and read back as a float; -0.25 is exact in both.
    EXPECT_EQ(in.ReadReal(), -0.25f);
    // Nothing may be left over, so the reader consumed exactly what the writer produced.
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(DataStream, BooleansAreTrueOnlyWhenPositiveAsSigned) {
    const struct {
        std::uint32_t stored;
        bool expected;
    } cases[] = {{0, false}, {1, true}, {2, true}, {0x7FFFFFFF, true}, {0x80000000, false}, {0xFFFFFFFF, false}};
    for (const auto& c : cases) {
        DataStreamWriter out;
        out.WriteU32(c.stored);
        DataStreamReader in(out.Bytes().data(), out.Bytes().size(), "bad");
        EXPECT_EQ(in.ReadBool(), c.expected) << std::hex << c.stored;
    }
}

TEST(DataStream, ReadingPastTheEndThrowsTheFormatError) {
    DataStreamWriter out;
    // The length claims 1000 bytes, but only the 4 bytes of the next word follow.
    out.WriteU32(1000);  // a string length far beyond the data
    out.WriteU32(7);
    DataStreamReader in(out.Bytes().data(), out.Bytes().size(), "Invalid format - x");
    try {
        in.ReadString();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        // The exact text given at construction is thrown, not a generic message.
        EXPECT_STREQ(e.what(), "Invalid format - x");
    }
    // Only the first 8 bytes are visible, fewer than the real read needs, so it must throw rather
    // than read beyond them.
    DataStreamReader shortReal(out.Bytes().data(), 8, "bad");
    EXPECT_THROW(shortReal.ReadReal(), std::runtime_error);
}
