// Numbers are laid out from glyphs kept per character; what they draw must be what the face
// draws for the whole text, pixel for pixel, in both faces and at any size.

#include "platform/ui/FontLibrary.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

using namespace qv;

namespace {

// The alpha the face itself draws for the whole text, placed in the line as a one-line label
// places it (the line's ascent is the larger of the two faces').
TextImage shapedWhole(const std::string& text, bool bold, int size) {
    TTF_Font* regular = TTF_OpenFont(FontLibrary::kRegularFace, size);
    TTF_Font* heavy = TTF_OpenFont(FontLibrary::kBoldFace, size);
    TTF_Font* f = bold ? heavy : regular;
    TextImage out;
    SDL_Surface* blended = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    SDL_Surface* drawn = blended ? SDL_ConvertSurfaceFormat(blended, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_FreeSurface(blended);
    if (drawn) {
        const int top = std::max(TTF_FontAscent(regular), TTF_FontAscent(heavy)) - TTF_FontAscent(f);
        out.width = drawn->w;
        out.height = top + drawn->h;
        out.rgba.assign(static_cast<std::size_t>(out.width) * out.height, 0);
        for (int y = 0; y < drawn->h; ++y)
            for (int x = 0; x < drawn->w; ++x)
                out.rgba[static_cast<std::size_t>(top + y) * out.width + x] = static_cast<std::uint8_t>(
                    reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(drawn->pixels) + y * drawn->pitch)[x] >> 24);
        SDL_FreeSurface(drawn);
    }
    TTF_CloseFont(regular);
    TTF_CloseFont(heavy);
    return out;
}

}  // namespace

TEST(FontLibraryTest, NumbersDrawWhatTheFaceDrawsForTheWholeText) {
    // Distances, counts and times; then texts with letters, among them pairs the faces move
    // closer together than their widths ("+2x2" in bold at 24, "AWAY"), drawn whole.
    const char* texts[] = {"0.0m", "41.8m", "999.9m", "02", "1,234", "12:05", "+15%", "-3", "7", "+2x2", "AWAY", "Tower 12m"};
    FontLibrary& fonts = FontLibrary::shared();
    for (int size : {18, 24, 40, 75, 130})
        for (bool bold : {false, true})
            for (const char* text : texts) {
                SCOPED_TRACE(std::string(bold ? "bold " : "") + "\"" + text + "\" at " + std::to_string(size));
                const TextImage image = fonts.render({{text, bold}}, size, HorizontalAlign::Left);
                const TextImage whole = shapedWhole(text, bold, size);
                ASSERT_EQ(image.width, whole.width);
                ASSERT_GE(image.height, whole.height);
                int differing = 0;
                for (int y = 0; y < image.height; ++y)
                    for (int x = 0; x < image.width; ++x) {
                        const std::uint8_t expected =
                            y < whole.height ? whole.rgba[static_cast<std::size_t>(y) * whole.width + x] : 0;
                        differing += image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3] != expected;
                    }
                EXPECT_EQ(differing, 0) << "pixels unlike the face's own";
                EXPECT_EQ(fonts.measure({{text, bold}}, size).first, whole.width);
            }
}
