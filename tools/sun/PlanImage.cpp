/*
 * Draws a top-down plan of a sun run's samples as an RGB image, each coloured by its hours of
 * sunlight, with a colour-bar legend and a north mark. RenderPlanImage fits the samples' x–z
 * bounds so the longer side spans 900 pixels. Ground samples are filled as squares the size of
 * their cell, and other samples as small fixed squares. Canvas writes straight into the image's
 * rgb buffer and drops pixels outside it. The colour scale tops out at the largest exposure
 * rounded up to whole hours.
 */
#include "PlanImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "SunReport.h"

namespace {

constexpr int kLongSide = 900;   // pixels of the plan's longer side
constexpr int kMargin = 16;
constexpr int kLegendWidth = 110;

// Digits and the few signs of the legend, 3 x 5 dots each.
const char* Glyph(char c) {
    switch (c) {
    case '0': return "111101101101111";
    case '1': return "010110010010111";
    case '2': return "111001111100111";
    case '3': return "111001111001111";
    case '4': return "101101111001001";
    case '5': return "111100111001111";
    case '6': return "111100111101111";
    case '7': return "111001001001001";
    case '8': return "111101111101111";
    case '9': return "111101111001111";
    case '.': return "000000000000010";
    case 'h': return "100100111101101";
    case 'N': return "101111111111101";
    default: return "000000000000000";
    }
}

struct Canvas {
    PlanImage& image;
    void Set(int x, int y, const std::uint8_t c[3]) {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
        std::memcpy(&image.rgb[(std::size_t(y) * image.width + x) * 3], c, 3);
    }
    void Fill(int x0, int y0, int x1, int y1, const std::uint8_t c[3]) {
        for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) Set(x, y, c);
    }
    void Text(int x, int y, const char* text, int scale, const std::uint8_t c[3]) {
        // A glyph is 3 dots wide plus a one-dot gap, so each character advances 4 × scale pixels;
        // its pattern is read as 5 rows of 3 dots.
        for (; *text; ++text, x += 4 * scale) {
            const char* g = Glyph(*text);
            for (int r = 0; r < 5; ++r)
                for (int col = 0; col < 3; ++col)
                    if (g[r * 3 + col] == '1') Fill(x + col * scale, y + r * scale, x + (col + 1) * scale, y + (r + 1) * scale, c);
        }
    }
};

}  // namespace

void SunHoursColour(double hours, double most, std::uint8_t rgb[3]) {
    // Dark blue for none, through blue, cyan, green and yellow to red for the most.
    static const double stops[6][3] = {{30, 30, 80}, {40, 90, 220}, {40, 200, 220}, {60, 190, 60}, {240, 220, 40}, {220, 40, 30}};
    // t spans 0..5 over five segments. At half the maximum, t = 2.5, so i = 2 and the colour lies
    // halfway between the third and fourth stops. At or above the maximum, i = 4 and t = 1, which
    // gives the last stop. A maximum of 0 or less gives the first stop.
    double t = most > 0 ? std::clamp(hours / most, 0.0, 1.0) * 5.0 : 0.0;
    const int i = std::min(4, int(t));
    t -= i;
    for (int c = 0; c < 3; ++c) rgb[c] = std::uint8_t(std::lround(stops[i][c] + (stops[i + 1][c] - stops[i][c]) * t));
}

PlanImage RenderPlanImage(const SunRun& run) {
    PlanImage image;
    // An empty run returns a default-constructed PlanImage with nothing drawn.
    if (run.samples.empty()) return image;
    float lo[2] = {run.samples[0].position[0], run.samples[0].position[2]}, hi[2] = {lo[0], lo[1]};
    double cell = 0;  // a ground square's side, when there is a grid
    for (const SunSample& s : run.samples) {
        lo[0] = std::min(lo[0], s.position[0]), hi[0] = std::max(hi[0], s.position[0]);
        lo[1] = std::min(lo[1], s.position[2]), hi[1] = std::max(hi[1], s.position[2]);
        // The cell side comes from the last ground sample's area, so an area of 4 gives squares 2
        // units wide.
        if (run.groups[s.group].kind == "ground") cell = std::sqrt(s.area);
    }
    // Padding is half a cell, but at least 0.5 units. A single sample without a grid therefore
    // spans 1 × 1 units and gets a scale of 900.
    const double pad = std::max(cell / 2, 0.5);
    const double spanX = hi[0] - lo[0] + 2 * pad, spanZ = hi[1] - lo[1] + 2 * pad;
    const double scale = kLongSide / std::max(spanX, spanZ);
    const int planW = std::max(1, int(std::lround(spanX * scale))), planH = std::max(1, int(std::lround(spanZ * scale)));
    image.width = planW + 2 * kMargin + kLegendWidth;
    // The content height is at least 300 pixels for the legend, even when the plan itself is
    // flatter.
    image.height = std::max(planH, 300) + 2 * kMargin;
    image.rgb.assign(std::size_t(image.width) * image.height * 3, 255);
    Canvas canvas{image};
    const std::uint8_t grey[3] = {235, 235, 235}, black[3] = {20, 20, 20};
    canvas.Fill(kMargin, kMargin, kMargin + planW, kMargin + planH, grey);

    // The most a sample could get: the window on every day.
    const double most = (run.hourTo - run.hourFrom) * double(run.RangeDays());
    double top = 0;
    for (const SunExposure& e : run.exposures) top = std::max(top, double(e.litHalfTicks));
    // The largest exposure rounded up to whole hours: 5.2 hours gives 6, with at least 1 and at
    // most the run's possible total.
    const double scaleTop = std::min(most, std::max(1.0, std::ceil(top * run.grid.HalfTickSeconds() / 3600.0)));

    for (std::size_t i = 0; i < run.samples.size(); ++i) {
        const SunSample& s = run.samples[i];
        std::uint8_t c[3];
        SunHoursColour(double(run.exposures[i].litHalfTicks) * run.grid.HalfTickSeconds() / 3600.0, scaleTop, c);
        // Ground samples fill their own cell; any other sample gets a square from floor(px - 3) to
        // ceil(px + 3).
        const double half = run.groups[s.group].kind == "ground" ? cell / 2 * scale : 3.0;
        const double px = kMargin + (s.position[0] - lo[0] + pad) * scale;
        const double py = kMargin + (s.position[2] - lo[1] + pad) * scale;  // north (-z) up
        canvas.Fill(int(std::floor(px - half)), int(std::floor(py - half)), int(std::ceil(px + half)),
                    int(std::ceil(py + half)), c);
    }

    // Legend: the colour bar from the most at the top to none at the bottom.
    const int barX = kMargin + planW + 24, barY = kMargin + 20, barH = 256;
    for (int y = 0; y < barH; ++y) {
        std::uint8_t c[3];
        // The top row shows scaleTop and the bottom row shows 0.
        SunHoursColour(scaleTop * (1.0 - double(y) / (barH - 1)), scaleTop, c);
        canvas.Fill(barX, barY + y, barX + 22, barY + y + 1, c);
    }
    for (int k = 0; k <= 4; ++k) {
        char label[32];
        // Five ticks, rounded to 0.1 hour, where %g drops trailing zeros: a scaleTop of 6 gives
        // the labels 6h, 4.5h, 3h, 1.5h and 0h.
        std::snprintf(label, sizeof label, "%gh", std::round(scaleTop * (4 - k) / 4 * 10) / 10);
        canvas.Fill(barX + 22, barY + k * (barH - 1) / 4, barX + 28, barY + k * (barH - 1) / 4 + 1, black);
        canvas.Text(barX + 32, barY + k * (barH - 1) / 4 - 5, label, 2, black);
    }
    // North arrow.
    canvas.Text(barX + 4, barY + barH + 20, "N", 3, black);
    canvas.Fill(barX + 8, barY + barH + 40, barX + 11, barY + barH + 70, black);
    return image;
}
