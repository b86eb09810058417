/*
 * Follows label text from bold markup to pixels: parsing into runs, splitting and wrapping lines,
 * measuring in the regular and bold faces, and rasterising into a texture that the software device
 * draws. The parser and font tests call those functions directly. The rendering tests build a
 * label on its own canvas, draw a frame and compare pixels, and also check when a label's raster
 * is kept and when it is replaced.
 */
#include "UiFixture.h"

#include "platform/render/SoftwareDevice.h"
#include "platform/render/Texture.h"
#include "platform/scene/Scene.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMarkup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace qv {
// GoogleTest finds this printer by argument-dependent lookup, so it has to sit in the namespace of
// TextRun. A failed comparison then shows the face and text of each run.
void PrintTo(const TextRun& run, std::ostream* os) { *os << (run.bold ? "bold \"" : "\"") << run.text << '"'; }
}  // namespace qv

using namespace qv;

namespace {

TEST(BoldMarkupTest, SplitsTextIntoRunsOfEachFace) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<TextRun> runs;
    };
    // A tag counts only when it has a partner; otherwise its characters stay in the text.
    // Neighbouring runs of the same face are merged, so "a<b></b>b" gives a single "ab" and not
    // two runs.
    const Case cases[] = {
        {"distance line", "07.3m / <b>80.0m </b>", {{"07.3m / ", false}, {"80.0m ", true}}},
        {"plain", "RESTART", {{"RESTART", false}}},
        {"bold in the middle", "a<b>b</b>c", {{"a", false}, {"b", true}, {"c", false}}},
        {"nested tags stay bold until the outer close", "<b>x<b>y</b>z</b>w", {{"xyz", true}, {"w", false}}},
        {"empty bold run dropped", "a<b></b>b", {{"ab", false}}},
        {"an unclosed tag is text", "a<b>b", {{"a<b>b", false}}},
        {"a stray close is text", "a</b>b", {{"a</b>b", false}}},
        {"close before open is text, the later pair still bolds", "</b>x<b>y</b>", {{"</b>x", false}, {"y", true}}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(parseBoldMarkup(c.text), c.runs) << c.name;
    // A label parses each new text into the runs of the last one: nothing of those may stay.
    BoldMarkup kept;
    // The vector is deliberately not cleared between cases. The last case is empty text after a
    // two-run one, so it fails if parse() leaves old runs behind.
    std::vector<TextRun> reused;
    for (const Case& c : cases) {
        kept.parse(c.text, false, reused);
        EXPECT_EQ(reused, c.runs) << c.name << ", parsed into the runs of the text before";
    }
}

TEST(BoldMarkupTest, ABoldLabelStaysBoldAndLinesSplitAcrossRuns) {
    // With the second argument true the whole text is bold from the start, so the tags change
    // nothing and both letters join in one run.
    EXPECT_EQ(parseBoldMarkup("a<b>b</b>", true), (std::vector<TextRun>{{"ab", true}}));
    std::vector<std::vector<TextRun>> lines;
    std::vector<LinePiece> pieces;
    forEachLine(parseBoldMarkup("one <b>two\nthree</b>\n\nfour"), pieces, [&](const std::vector<LinePiece>& line) {
        auto& out = lines.emplace_back();
        // Each piece is copied into a string of its own, because the parsed runs are a temporary
        // that is gone once this statement ends.
        for (const LinePiece& piece : line) out.push_back({std::string(piece.text), piece.bold});
    });
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], (std::vector<TextRun>{{"one ", false}, {"two", true}}));
    EXPECT_EQ(lines[1], (std::vector<TextRun>{{"three", true}}));
    EXPECT_TRUE(lines[2].empty());
    EXPECT_EQ(lines[3], (std::vector<TextRun>{{"four", false}}));
}

TEST(FontLibraryTest, BoldRunsAreMeasuredInTheBoldFace) {
    FontLibrary& fonts = FontLibrary::shared();
    int regular = fonts.runWidth({"MMMM", false}, 40);
    int bold = fonts.runWidth({"MMMM", true}, 40);
    ASSERT_GT(regular, 0);
    EXPECT_GT(bold, regular);  // DejaVu Sans Bold is a wider face, not a smeared regular
    auto [w, h] = fonts.measure(parseBoldMarkup("MMMM<b>MMMM</b>"), 40);
    // The width of mixed text is exactly the sum of its runs, with nothing added where the face
    // changes.
    EXPECT_EQ(w, regular + bold);
    EXPECT_GT(h, 40);
}

TEST(FontLibraryTest, WrapsAtSpacesKeepingEachRunsFace) {
    FontLibrary& fonts = FontLibrary::shared();
    const int px = 30;
    // The limit is the exact width of "one two", so a line that just fits must not be broken.
    int oneTwo = fonts.runWidth({"one two", false}, px);
    auto wrapped = fonts.wrap(parseBoldMarkup("one two <b>three four</b>"), px, oneTwo);
    // The space at a break is dropped, not kept at the end of the line. The break before "three"
    // falls between the two runs and is stored at the start of the bold one.
    EXPECT_EQ(wrapped, (std::vector<TextRun>{{"one two", false}, {"\nthree\nfour", true}}));
    // A word wider than the line keeps a line of its own; explicit breaks start the count again.
    EXPECT_EQ(fonts.wrap({{"a unbreakable b", false}}, px, fonts.runWidth({"a", false}, px) + 1),
              (std::vector<TextRun>{{"a\nunbreakable\nb", false}}));
    EXPECT_EQ(fonts.wrap({{"one\ntwo", false}}, px, oneTwo), (std::vector<TextRun>{{"one\ntwo", false}}));
    EXPECT_EQ(fonts.wrap({{"one two", false}}, px, oneTwo), (std::vector<TextRun>{{"one two", false}}));
}

/// The ink (summed brightness) of the frame's pixels in a column range.
double ink(const std::vector<std::uint8_t>& rgba, int width, int x0, int x1) {
    double sum = 0.0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        int x = static_cast<int>((i / 4) % width);
        // Only the red byte is summed. The range includes x0 but not x1, so two ranges that share
        // a boundary never count a column twice.
        if (x >= x0 && x < x1) sum += rgba[i];
    }
    return sum;
}

class TextRenderTest : public UiFixture {
protected:
    /// A label of that text filling a canvas of that reference size, on a software frame of that size.
    Text* makeLabel(int width, int height, Vec2 referenceResolution, const std::string& content, int fontSize) {
        // The fixture's device is replaced on each call, which destroys the previous one. It may
        // be null, so callers check it before drawing.
        device = makeSoftwareDevice(width, height);
        GameObject* canvas = makeCanvas();
        canvas->getComponent<Canvas>()->referenceResolution = referenceResolution;
        GameObject* label = makeElement("Label", canvas, {{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {}, {0.f, 0.f}}, false);
        auto* text = label->addComponent<Text>();
        text->text = content;
        text->fontSize = fontSize;
        return text;
    }
    /// The user interface drawn over a black frame: the frame's pixels.
    std::vector<std::uint8_t> drawFrame() {
        // The UI system is new for every frame, so whatever carries over between two draws is kept
        // by the labels or the device.
        UiSystem ui;
        device->clear(Color::black());
        ui.draw(*device);
        return device->readPixels();
    }
    std::unique_ptr<SoftwareDevice> device;
};

TEST_F(TextRenderTest, BoldMarkupDrawsHeavierStrokesOnTheSoftwareBackend) {
    Text* text = makeLabel(800, 200, {800.f, 200.f}, "IIIIIIII<b>IIIIIIII</b>", 60);
    ASSERT_NE(device, nullptr);
    text->alignment = Text::Alignment::MiddleLeft;
    auto pixels = drawFrame();

    // The canvas scale is 1 and the text starts at the left edge, so the measured width of the
    // regular half is also the column where the bold half begins.
    int regularWidth = FontLibrary::shared().runWidth({"IIIIIIII", false}, 60);
    double regularInk = ink(pixels, 800, 0, regularWidth);
    double boldInk = ink(pixels, 800, regularWidth, 800);
    EXPECT_GT(regularInk, 0.0);
    EXPECT_GT(boldInk, regularInk * 1.3);
}

TEST_F(TextRenderTest, ALabelBeyondTheLargestFaceIsDrawnAtItsFullSize) {
    // Scale 4: a 150-pixel label needs 600 screen pixels, past the largest face.
    Text* text = makeLabel(1920, 400, {480.f, 100.f}, "WW", 150);
    ASSERT_NE(device, nullptr);
    auto pixels = drawFrame();
    // These starting values make the width negative if no bright pixel is found, so an empty frame
    // fails the comparison.
    int first = 1920, last = -1;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        int x = static_cast<int>((i / 4) % 1920);
        if (pixels[i] > 128) first = std::min(first, x), last = std::max(last, x);
    }
    // The raster made at the largest face has to be stretched by 600 / 512, about 1.17. The 5
    // percent margin covers the empty space beside the letters and soft edges below the threshold.
    const float expected = static_cast<float>(text->raster(FontLibrary::kMaxPixelSize)->width()) * 600.f / 512.f;
    EXPECT_NEAR(static_cast<float>(last - first + 1), expected, expected * 0.05f);
}

TEST_F(TextRenderTest, TheRasterIsKeptUntilTheTextOrSizeChanges) {
    GameObject* canvas = makeCanvas();
    GameObject* label = makeElement("Label", canvas, {}, false);
    auto* text = label->addComponent<Text>();
    text->text = "00";
    Texture* first = text->raster(36);
    ASSERT_NE(first, nullptr);
    text->color = Color(1.f, 0.f, 0.f, 0.5f);  // tinted when drawn: no new raster
    EXPECT_EQ(text->raster(36), first);
    // Widths are stored as numbers, not read later through the old pointer, because a label may
    // redraw into the same texture and the earlier width would be lost.
    int narrow = text->raster(36)->width();
    text->text = "000";
    EXPECT_GT(text->raster(36)->width(), narrow);
    int small = text->raster(36)->width();
    int large = text->raster(72)->width();
    EXPECT_GT(large, small);
    text->text = "";
    // Empty text has no raster, so code that calls raster() must be ready for null.
    EXPECT_EQ(text->raster(36), nullptr);
}

TEST_F(TextRenderTest, ALabelWhoseTextChangesDrawsWhatANewLabelOfThatTextDraws) {
    // The raster is redrawn into the label's kept texture: in place when the size stays (a
    // distance counting up), on a new device texture when it does not.
    struct Case {
        const char* name;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"same size", "12.3m", "45.6m"},
        {"wider", "99.9m", "100.0m"},
        {"narrower", "100.0m", "7.0m"},
        {"markup moves", "a <b>bold</b> c", "<b>a</b> bold <b>c</b>"},
        {"two lines to one", "one\ntwo", "three"},
    };
    for (const Case& c : cases) {
        Text* changed = makeLabel(480, 270, {480.f, 270.f}, c.before, 40);
        // This draw makes the label build its raster from the old text. Without it the change
        // below would be the first raster, and nothing would be reused.
        drawFrame();
        changed->text = c.after;
        const auto afterChange = drawFrame();
        // The text's parent is the canvas, so this hides the whole changed label and the next
        // frame shows only the fresh one. The fresh canvas is hidden in turn at the end of the
        // loop, before the next case draws.
        changed->transform().parent()->gameObject().setActive(false);
        Text* fresh = makeLabel(480, 270, {480.f, 270.f}, c.after, 40);
        EXPECT_EQ(afterChange, drawFrame()) << c.name;
        fresh->transform().parent()->gameObject().setActive(false);
    }
}

TEST_F(TextRenderTest, ACloneThatChangesItsTextLeavesTheOriginalsRaster) {
    Text* original = makeLabel(480, 270, {480.f, 270.f}, "12.3m", 40);
    // The pixels are copied, not referenced, so a later write into the original's texture would
    // show up in the comparison.
    const std::vector<std::uint8_t> pixels = original->raster(40)->pixels();
    Text* copy = instantiate(*original, original->transform().parent());
    copy->text = "45.6m";
    ASSERT_NE(copy->raster(40), nullptr);
    EXPECT_EQ(original->raster(40)->pixels(), pixels);
    EXPECT_NE(copy->raster(40)->pixels(), pixels);
}

TEST(FontLibraryTest, ALabelTooWideForOneTextureKeepsTheSideItIsAlignedTo) {
    // A mark at each end of a line far wider than any screen.
    std::vector<TextRun> runs{{"I" + std::string(3000, ' ') + "I", false}};
    struct Case {
        HorizontalAlign align;
        bool inkAtLeft;
        bool inkAtRight;
    };
    const Case cases[] = {
        {HorizontalAlign::Left, true, false},
        {HorizontalAlign::Center, false, false},
        {HorizontalAlign::Right, false, true},
    };
    // This secures the premise of the test: the line must really be wider than 8192 pixels, or
    // nothing would be cut off.
    ASSERT_GT(FontLibrary::shared().measure(runs, 36).first, 8192);
    for (const Case& c : cases) {
        TextImage image = FontLibrary::shared().render(runs, 36, c.align);
        ASSERT_EQ(image.width, 8192);
        // The sum runs over the alpha byte of every row in the given columns. Only 40 columns at
        // each end are searched, so a mark counts only if that end of the line was kept; a centred
        // line loses both marks.
        auto ink = [&](int x0, int x1) {
            int sum = 0;
            for (int y = 0; y < image.height; ++y)
                for (int x = x0; x < x1; ++x) sum += image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3];
            return sum > 0;
        };
        EXPECT_EQ(ink(0, 40), c.inkAtLeft) << static_cast<int>(c.align);
        EXPECT_EQ(ink(image.width - 40, image.width), c.inkAtRight) << static_cast<int>(c.align);
    }
}

}  // namespace
