/*
 * Checks the pure rules behind the view overlays: the date/time text for each setting, where text
 * and pictures sit in each corner, which code points a font must hold, which font file is used,
 * how glyph coverage turns into coloured pixels, and how the overlay dialogs read settings in and
 * write them back. Each rule is a free function fed plain values, so every test builds its input,
 * calls once and compares. The date/time tests turn a calendar date into a Julian day first and
 * pass that to the text composer. One test swaps the global translation function and restores it
 * on exit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DateTimeOverlayText.h"
#include "JulianDay.h"
#include "OverlayDialogRules.h"
#include "OverlayFont.h"
#include "OverlayLayout.h"
#include "TextImagePixels.h"
#include "Translation.h"

namespace {

// Builds settings with only the three switches and the clock format set; passing false for the
// last argument asks for the 12-hour clock.
DateTimeOverlaySettings Showing(bool date, bool time, bool location, bool twentyFour = true) {
    DateTimeOverlaySettings s;
    s.showDate = date;
    s.showTime = time;
    s.showLocation = location;
    s.timeFormat = twentyFour;
    return s;
}

struct TextCase {
    const char* name;
    DateTimeOverlaySettings settings;
    int hour, minute;
    double latitude, longitude;
    const char* expected;
};

// Date and time share the first line, which always ends in a newline, while the location line has
// none, so "nothing" gives an empty string. On the 12-hour clock the hour is taken modulo 12 with
// an AM/PM prefix: 12:30 gives PM00:30 and 23:59 gives PM11:59. A latitude or longitude keeps its
// minus sign next to its S or W letter.
TEST(DateTimeOverlayText, LinesForEachSetting) {
    const TextCase cases[] = {
        {"date and time, 24 h", Showing(true, true, false), 14, 30, 35.7, 139.7, "2010/06/21 14:30\n"},
        {"date only", Showing(true, false, false), 14, 30, 35.7, 139.7, "2010/06/21\n"},
        {"time only", Showing(false, true, false), 9, 5, 35.7, 139.7, "09:05\n"},
        {"12 h after noon", Showing(false, true, false, false), 12, 30, 35.7, 139.7, "PM00:30\n"},
        {"12 h after midnight", Showing(false, true, false, false), 0, 15, 35.7, 139.7, "AM00:15\n"},
        {"12 h evening", Showing(true, true, false, false), 23, 59, 35.7, 139.7, "2010/06/21 PM11:59\n"},
        {"location only, west", Showing(false, false, true), 14, 30, 35.7, -139.7, "35.7N -139.7W"},
        {"location south east", Showing(false, false, true), 14, 30, -33.9, 18.4, "-33.9S 18.4E"},
        {"all three", Showing(true, true, true), 14, 30, 35.7, 139.7, "2010/06/21 14:30\n35.7N 139.7E"},
        {"nothing", Showing(false, false, false), 14, 30, 35.7, 139.7, ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock is the local clock of the longitude's zone.
        const double day = CalendarToJulianDay(2010, 6, 21, c.hour + c.minute / 60.0, c.longitude);
        EXPECT_EQ(ComposeDateTimeOverlayText(c.settings, day, c.latitude, c.longitude), c.expected);
    }
}

// A catalogue whose location format reads other arguments than the key's is
// not used; a well-formed one is.
TEST(DateTimeOverlayText, TranslatedLocationFormatIsGuarded) {
    // Resets the translation function when the test leaves, so later tests see untranslated text
    // even when an expectation here fails.
    struct Guard {
        ~Guard() { SetTranslateFunction(nullptr); }
    } guard;
    const double day = CalendarToJulianDay(2010, 6, 21, 12, 139.7);
    // The replacement format asks for more and other arguments than the key's two
    // number-and-letter pairs, so the composer falls back to the key's own format.
    SetTranslateFunction([](const char* key) {
        return std::string(key) == "%.1f%s %.1f%s" ? std::string("%s%s%s%s%s%n") : std::string(key);
    });
    EXPECT_EQ(ComposeDateTimeOverlayText(Showing(false, false, true), day, 35.7, 139.7), "35.7N 139.7E");
    SetTranslateFunction([](const char* key) {
        return std::string(key) == "%.1f%s %.1f%s" ? std::string("Lat %.1f%s / Lon %.1f%s") : std::string(key);
    });
    EXPECT_EQ(ComposeDateTimeOverlayText(Showing(false, false, true), day, 35.7, 139.7), "Lat 35.7N / Lon 139.7E");
}

// A final newline adds no line and the empty string still counts as one line; only one trailing
// newline is dropped, so "a\n\n" counts two.
TEST(OverlayLayout, LineCounts) {
    EXPECT_EQ(CountTextLines(""), 1);
    EXPECT_EQ(CountTextLines("a\n"), 1);
    EXPECT_EQ(CountTextLines("a\nb"), 2);
    EXPECT_EQ(CountTextLines("2010/06/21 14:30\n35.7N 139.7E"), 2);
    EXPECT_EQ(CountTextLines("a\n\n"), 2);
}

// Every corner of the date/time text: the last line of a bottom corner ends
// 30 pixels above the bottom edge. 25 points at 96 dpi are 33 1/3 pixels.
TEST(OverlayLayout, TextCorners) {
    // 25 points at 96 dpi: 25 × 96 / 72 = 33.33 pixels; 18 points give exactly 24.
    EXPECT_NEAR(OverlayCharacterHeight(25), 33.333f, 0.001f);
    EXPECT_NEAR(OverlayCharacterHeight(18), 24.0f, 0.001f);
    const float line = 50;  // two lines of 25 pixels
    using P = OverlayPlacement;
    struct Case {
        int position;
        P::Edge vertical, horizontal;
        float top, left;
        P::TextAlign align;
    } const cases[] = {
        {0, P::kStart, P::kStart, 30, 30, P::kAlignLeft},
        {1, P::kStart, P::kEnd, 30, -30, P::kAlignRight},
        {2, P::kEnd, P::kStart, -80, 30, P::kAlignLeft},
        {3, P::kEnd, P::kEnd, -80, -30, P::kAlignRight},
        {4, P::kCentre, P::kCentre, 0, 0, P::kAlignCentre},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        const P p = PlaceTextOverlay(c.position, line);
        EXPECT_EQ(p.vertical, c.vertical);
        EXPECT_EQ(p.horizontal, c.horizontal);
        EXPECT_FLOAT_EQ(p.top, c.top);
        EXPECT_FLOAT_EQ(p.left, c.left);
        EXPECT_EQ(p.textAlign, c.align);
    }
    // A corner outside 0 to 4 falls back to the second argument, and a point size of 0 or 100000
    // falls back to 25.
    EXPECT_EQ(ValidOverlayCorner(7, 1), 1);
    EXPECT_EQ(ValidOverlayCorner(-1, 3), 3);
    EXPECT_EQ(ValidOverlayCorner(4, 1), 4);
    EXPECT_EQ(ValidOverlayPointSize(40), 40);
    EXPECT_EQ(ValidOverlayPointSize(0), 25);
    EXPECT_EQ(ValidOverlayPointSize(100000), 25);
}

// A 200 x 100 picture at the right bottom has its top-left corner 230 pixels
// left of and 130 pixels above the view's bottom-right corner.
TEST(OverlayLayout, ImageCorners) {
    using P = OverlayPlacement;
    // The picture's own size joins the margin: left is -(30 + 200) and top is -(30 + 100).
    const P rightBottom = PlaceImageOverlay(3, 200, 100);
    EXPECT_EQ(rightBottom.vertical, P::kEnd);
    EXPECT_EQ(rightBottom.horizontal, P::kEnd);
    EXPECT_FLOAT_EQ(rightBottom.left, -230);
    EXPECT_FLOAT_EQ(rightBottom.top, -130);
    const P rightTop = PlaceImageOverlay(1, 200, 100);
    EXPECT_EQ(rightTop.vertical, P::kStart);
    EXPECT_FLOAT_EQ(rightTop.left, -230);
    EXPECT_FLOAT_EQ(rightTop.top, 30);
    const P leftBottom = PlaceImageOverlay(2, 200, 100);
    EXPECT_EQ(leftBottom.horizontal, P::kStart);
    EXPECT_FLOAT_EQ(leftBottom.left, 30);
    EXPECT_FLOAT_EQ(leftBottom.top, -130);
    const P centre = PlaceImageOverlay(4, 200, 100);
    EXPECT_EQ(centre.vertical, P::kCentre);
    EXPECT_EQ(centre.horizontal, P::kCentre);
    EXPECT_FLOAT_EQ(centre.top, 0);
}

// The base range always comes first, and characters inside it are never listed again. Every other
// code point is written once as a single-value range, in order of first appearance. Multi-byte
// UTF-8 sequences count as one code point each.
TEST(OverlayFont, CodePointsKeepTheBaseRange) {
    EXPECT_EQ(FontCodePoints(""), "33-166");
    // Digits the clock shows later are in the base range already.
    EXPECT_EQ(FontCodePoints("2010/06/21 14:30\n35.7N"), "33-166");
    // Other characters once each, in order; UTF-8 decoded.
    EXPECT_EQ(FontCodePoints("\xC3\xA9t\xC3\xA9 \xE6\x97\xA5"), "33-166 233-233 26085-26085");
    // A stray byte stands for itself rather than disappearing.
    EXPECT_EQ(FontCodePoints("a\xFF"), "33-166 255-255");
}

// The two predicates stand for the two font folders, asked in that order. A name neither folder
// has gives the fallback file.
TEST(OverlayFont, FontFileChoice) {
    const auto yes = [](const std::string&) { return true; };
    const auto no = [](const std::string&) { return false; };
    // Returns a predicate that accepts exactly one file name.
    const auto only = [](const char* name) { return [name](const std::string& n) { return n == name; }; };
    EXPECT_EQ(ChooseOverlayFontFile("times.ttf", only("times.ttf"), no), "times.ttf");
    EXPECT_EQ(ChooseOverlayFontFile("DejaVuSerif.ttf", no, only("DejaVuSerif.ttf")), "DejaVuSerif.ttf");
    EXPECT_EQ(ChooseOverlayFontFile("missing.ttf", no, no), "mplus-1p-medium.ttf");
    // A name from a scene file must not reach outside the font folders.
    EXPECT_EQ(ChooseOverlayFontFile("../../etc/passwd", yes, yes), "mplus-1p-medium.ttf");
    EXPECT_EQ(ChooseOverlayFontFile("/usr/share/fonts/x.ttf", yes, yes), "mplus-1p-medium.ttf");
    EXPECT_EQ(ChooseOverlayFontFile("..", yes, yes), "mplus-1p-medium.ttf");
    EXPECT_EQ(ChooseOverlayFontFile("", yes, yes), "mplus-1p-medium.ttf");
}

// Alpha is the largest of the three coverage bytes. For example, (10, 200, 30) gives 200, and (0,
// 0, 1) gives 1. The colour is written in blue, green, red order. A pixel with zero coverage stays
// all zero, and the colour's own alpha is ignored.
TEST(TextImagePixels, CoverageBecomesAlpha) {
    const std::vector<std::uint8_t> rgb = {0, 0, 0, 10, 200, 30, 255, 255, 255, 0, 0, 1};
    ColourBytes colour;
    colour.r = 1;
    colour.g = 2;
    colour.b = 3;
    colour.a = 77;  // not used
    const std::vector<std::uint8_t> bgra = TextImagePixels(rgb.data(), 2, 2, colour);
    const std::vector<std::uint8_t> expected = {0, 0, 0, 0, 3, 2, 1, 200, 3, 2, 1, 255, 3, 2, 1, 1};
    EXPECT_EQ(bgra, expected);
}

// Only the switches change: a font, size or corner the dialog has no
// button for survives OK, and the overlay is rebuilt.
TEST(OverlayDialogRules, DateTimeReadBackKeepsWhatTheDialogCannotShow) {
    DateTimeOverlaySettings stored;
    stored.fontFileName = "arial.ttf";
    stored.pointSize = 30;
    stored.position = 4;
    stored.colour.a = 128;
    stored.needsRebuild = false;
    // The stored font file shows as choice 0, 30 points as size choice 1, and centre position 4 as
    // corner 0.
    DateTimeOverlayForm form = DateTimeFormFromSettings(stored);
    EXPECT_EQ(form.fontChoice, 0);
    EXPECT_EQ(form.sizeChoice, 1);
    EXPECT_EQ(form.corner, 0);
    form.showDate = true;
    // Reading back with the shown choices unchanged keeps the stored font, size, position and
    // alpha. It only takes the switches and marks the overlay for rebuilding.
    DateTimeOverlaySettings back = DateTimeSettingsFromForm(stored, form);
    EXPECT_TRUE(back.showDate);
    EXPECT_TRUE(back.needsRebuild);
    EXPECT_EQ(back.fontFileName, "arial.ttf");
    EXPECT_EQ(back.pointSize, 30);
    EXPECT_EQ(back.position, 4);
    EXPECT_EQ(back.colour.a, 128);
    // A choice that differs from the shown one is taken.
    form.fontChoice = 2;
    form.sizeChoice = 2;
    form.corner = 3;
    back = DateTimeSettingsFromForm(stored, form);
    EXPECT_EQ(back.fontFileName, "zel-ts.ttf");
    EXPECT_EQ(back.pointSize, 40);
    EXPECT_EQ(back.position, 3);
    // The fixed lists map files and sizes to choices: 18 points is 0 and 40 points is 2.
    EXPECT_EQ(FontChoiceOfFile("times.ttf"), 0);
    EXPECT_EQ(FontChoiceOfFile("mplus-1p-medium.ttf"), 1);
    EXPECT_EQ(SizeChoiceOfPoints(18), 0);
    EXPECT_EQ(SizeChoiceOfPoints(40), 2);
}

TEST(OverlayDialogRules, CustomDialog) {
    CustomOverlays none;
    // With no overlays stored, the form shows text in corner 3 at 18 points and the picture in
    // corner 2.
    const CustomOverlayForm empty = CustomFormFromOverlays(none);
    EXPECT_EQ(empty.text, "");
    EXPECT_EQ(empty.textCorner, 3);
    EXPECT_EQ(empty.pointSize, 18);
    EXPECT_EQ(empty.imageFile, "");
    EXPECT_EQ(empty.imageCorner, 2);
    EXPECT_EQ(CustomFontDescription("Sans", 18), "Sans, 18");
    // Missing entries stay missing whatever the switches say.
    CustomOverlayForm on = empty;
    on.showText = on.showImage = true;
    on.text = "x";
    on.imageFile = "y.png";
    // Switches alone create nothing, so the call reports no redraw and the map stays empty.
    EXPECT_FALSE(ApplyCustomOverlayForm(none, on));
    EXPECT_TRUE(none.empty());

    CustomOverlays overlays;
    CustomOverlay text;
    text.name = "CustomText";
    text.text = "Hello";
    text.imageFileName = "text.png";
    text.visible = false;
    CustomOverlay image;
    image.name = "CustomImage";
    image.isImage = true;
    image.imageFileName = "logo.png";
    image.position = 1;
    image.visible = true;
    overlays[text.name] = text;
    overlays[image.name] = image;
    CustomOverlayForm form = CustomFormFromOverlays(overlays);
    EXPECT_FALSE(form.showText);
    EXPECT_TRUE(form.showImage);
    EXPECT_EQ(form.imageCorner, 1);
    form.showText = true;
    form.showImage = false;
    // Returns true when the text overlay becomes visible. Hiding it, as the last call does,
    // returns false. The picture's position is untouched because its corner choice did not change.
    EXPECT_TRUE(ApplyCustomOverlayForm(overlays, form));  // the text is drawn again
    EXPECT_TRUE(overlays["CustomText"].visible);
    EXPECT_FALSE(overlays["CustomImage"].visible);
    EXPECT_EQ(overlays["CustomImage"].position, 1);
    form.showText = false;
    EXPECT_FALSE(ApplyCustomOverlayForm(overlays, form));
    EXPECT_FALSE(overlays["CustomText"].visible);
}

}  // namespace
