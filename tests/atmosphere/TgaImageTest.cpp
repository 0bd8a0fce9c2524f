/*
 * Tests TgaImage in three ways. It writes an image to a temporary file and reads it back. It
 * decodes hand-built run-length true colour and grey buffers. It refuses every truncated prefix, a
 * header with one altered byte, and a missing file.
 */
#include "atmosphere/TgaImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

using namespace Welkin;

TEST(TgaImageTest, WritesAndReadsBack) {
    TgaImage image(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            unsigned char* p = image.Pixel(x, y);
            // Each pixel's channels differ by x and y, so a swapped or flipped row would fail the
            // final comparison of all pixels.
            p[0] = static_cast<unsigned char>(10 * x), p[1] = static_cast<unsigned char>(100 + y), p[2] = 7, p[3] = 200;
        }
    // The process id makes the name unique, so parallel test processes do not overwrite each
    // other's file.
    const std::string path = (std::filesystem::temp_directory_path() / ("tga-" + std::to_string(getpid()))).string();
    ASSERT_TRUE(image.Write(path));
    TgaImage back;
    ASSERT_TRUE(back.Read(path));
    // The file is removed before the checks, so failing expectations do not leave it behind.
    std::remove(path.c_str());
    EXPECT_EQ(back.Width(), 3);
    EXPECT_EQ(back.Height(), 2);
    EXPECT_EQ(back.Pixels(), image.Pixels());
}

TEST(TgaImageTest, DecodesBottomUpRunLengthAndGreyAndRefusesDamage) {
    // 2 x 2 run-length true colour, bottom-up: a run of two red, then two raw pixels.
    std::vector<unsigned char> rle = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0,
                                      0x81, 0, 0, 255, 0x01, 0, 255, 0, 255, 0, 0};
    TgaImage image;
    ASSERT_TRUE(image.Decode(rle));
    // The first stored row is the bottom one.
    EXPECT_EQ(image.Pixel(0, 1)[0], 255);
    EXPECT_EQ(image.Pixel(1, 1)[0], 255);
    EXPECT_EQ(image.Pixel(0, 0)[1], 255);
    EXPECT_EQ(image.Pixel(1, 0)[2], 255);
    // The source has no alpha, yet the decoded fourth channel is expected to be 255.
    EXPECT_EQ(image.Pixel(1, 0)[3], 255);

    std::vector<unsigned char> grey = {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 8, 0x20, 77};
    ASSERT_TRUE(image.Decode(grey));
    EXPECT_EQ(image.Pixel(0, 0)[0], 77);
    // A grey value is expected in every colour channel, checked here on the first and third.
    EXPECT_EQ(image.Pixel(0, 0)[2], 77);

    std::string error;
    // Every prefix, from 0 bytes up to one short of the full buffer, must fail. Each failure must
    // also leave the image empty, discarding the grey image decoded just before.
    for (std::size_t cut = 0; cut < rle.size(); ++cut) {
        const std::vector<unsigned char> truncated(rle.begin(), rle.begin() + cut);
        EXPECT_FALSE(image.Decode(truncated, &error)) << cut;
        EXPECT_TRUE(image.Empty());
    }
    std::vector<unsigned char> mapped = grey;
    mapped[1] = 1;
    EXPECT_FALSE(image.Decode(mapped, &error));
    EXPECT_FALSE(image.Read("/nonexistent/sun.tga", &error));
}
