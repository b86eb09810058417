/*
 * Paints the square card back to front, so each layer covers the ones before it: sky, hills,
 * ground, the flight trail with its stars and shadow, the jelly picture, then four lines of text.
 * The jelly is read from a PNG in the resource folder, so the flags must have been generated
 * before this runs. That PNG and the rendered text arrive as SDL surfaces, which are converted to
 * one 32-bit layout and blended over the canvas pixel by pixel.
 */
#include "ArtKinds.h"
#include "PixelPaint.h"
#include "Shapes.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

// The picture the share button hands to other apps: a store-style card with the game's title,
// the player's first jelly flying over the meadow and the game's tagline, so a shared message
// reads as an invitation to play rather than as a stray screenshot.
namespace {
// Shapes, positions and the jelly scale with this, but the font sizes and outline widths given to
// text are plain pixels and have to be changed along with it.
constexpr int kSize = 1024;
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kTitle = "Quivvle";
constexpr const char* kTagline = "Fling the jelly. Stick to walls.";
constexpr const char* kTaglineEnd = "Dodge the spikes!";
const qv::Color kPurple = qv::Color::bytes(91, 44, 158);

// Gives a at t = 0 and b at t = 1; t is not clamped, so callers keep it within 0 to 1.
qv::Color mix(qv::Color a, qv::Color b, float t) { return a * (1.f - t) + b * t; }

// Works only on surfaces with four bytes per pixel. Rows are stepped by pitch, which counts bytes
// and may include padding beyond the visible width.
qv::Color pixelOf(const SDL_Surface& s, int x, int y) {
    const auto* row = static_cast<const std::uint8_t*>(s.pixels) + static_cast<std::ptrdiff_t>(y) * s.pitch;
    std::uint8_t r, g, b, a;
    SDL_GetRGBA(*reinterpret_cast<const std::uint32_t*>(row + x * 4), s.format, &r, &g, &b, &a);
    return qv::Color::bytes(r, g, b, a);
}

/// Composites a surface pixel for pixel with its top-left corner at (left, top).
void blit(PaintCanvas& c, SDL_Surface* s, float left, float top) {
    // pixelOf needs this layout. The copy is freed here, while the surface passed in stays the
    // caller's to free.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x) {
            const int px = static_cast<int>(left) + x, py = static_cast<int>(top) + y;
            // Clips at the canvas edge, so a line of text too wide for the card loses its ends.
            if (px < 0 || py < 0 || px >= c.size() || py >= c.size()) continue;
            c.set(px, py, over(pixelOf(*rgba, x, y), c.at(px, py)));
        }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

/// Composites a square picture resampled to `size` pixels with its top-left corner at (left, top).
void blitSquare(PaintCanvas& c, const PaintCanvas& picture, int left, int top, int size) {
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int px = left + x, py = top + y;
            if (px < 0 || py < 0 || px >= c.size() || py >= c.size()) continue;
            // The half-pixel offset samples at pixel centres: at size 307 the first column reads u
            // = 0.5 / 307, about 0.0016, and the last about 0.9984.
            qv::Color p = picture.sample((x + 0.5f) / static_cast<float>(size), (y + 0.5f) / static_cast<float>(size));
            c.set(px, py, over(p, c.at(px, py)));
        }
}

/// A square PNG as a canvas (its top-left square when it is not square).
PaintCanvas loadSquare(SDL_Surface* s) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    // A failed conversion yields a one-pixel canvas, which blitSquare can still stretch.
    const int n = rgba ? std::min(rgba->w, rgba->h) : 1;
    PaintCanvas out(n);
    if (!rgba) return out;
    SDL_LockSurface(rgba);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) out.set(x, y, pixelOf(*rgba, x, y));
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

/// A line of bold text centred at (centreX, centreY), with an outline of `outline` pixels.
void text(PaintCanvas& c, const char* line, int pixels, float centreX, float centreY, qv::Color fill, qv::Color edge,
          int outline) {
    TTF_Font* font = TTF_OpenFont(kBold, pixels);
    if (!font) {
        std::fprintf(stderr, "contentgen: cannot open %s: %s\n", kBold, TTF_GetError());
        return;
    }
    auto colour = [](qv::Color k) {
        return SDL_Color{static_cast<Uint8>(k.r * 255.f), static_cast<Uint8>(k.g * 255.f), static_cast<Uint8>(k.b * 255.f),
                         static_cast<Uint8>(k.a * 255.f)};
    };
    if (outline > 0) {
        // The edge is a separate, larger rendering laid down first. Each surface is centred by its
        // own size, so the plain letters land in the middle of it; the outline must return to 0
        // before they are rendered.
        TTF_SetFontOutline(font, outline);
        SDL_Surface* back = TTF_RenderUTF8_Blended(font, line, colour(edge));
        if (back) blit(c, back, centreX - back->w * 0.5f, centreY - back->h * 0.5f);
        SDL_FreeSurface(back);
        TTF_SetFontOutline(font, 0);
    }
    SDL_Surface* front = TTF_RenderUTF8_Blended(font, line, colour(fill));
    if (front) blit(c, front, centreX - front->w * 0.5f, centreY - front->h * 0.5f);
    SDL_FreeSurface(front);
    TTF_CloseFont(font);
}
}  // namespace

bool generateShareCard(const ArtContext& context) {
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "contentgen: no fonts: %s\n", TTF_GetError());
        return false;
    }
    PaintCanvas c(kSize);
    paintEach(c, [](float u, float v) {
        qv::Color sky = mix(qv::Color::bytes(84, 186, 236), qv::Color::bytes(214, 244, 255), v);
        float du = u - 0.82f, dv = v - 0.16f;
        // The sun's glow fades with squared distance: 0.2 away from its centre, exp(-1.2) leaves
        // about 30% of the warm colour.
        return mix(sky, qv::Color::bytes(255, 244, 200), std::exp(-(du * du + dv * dv) * 30.f));
    });
    paintEach(c, [](float u, float v) {
        // The sine is squeezed into 0 to 1, so the hill line stays between v = 0.64 and 0.7, with
        // one and a half waves across the card.
        float top = 0.7f - 0.06f * (0.5f + 0.5f * std::sin(6.2831853f * (u * 1.5f + 0.2f)));
        return v < top ? qv::Color::clear() : mix(qv::Color::bytes(150, 214, 180), qv::Color::bytes(120, 190, 160), v);
    });
    c.fill(shapes::rect(0.f, 0.84f, 1.f, 1.f), qv::Color::bytes(150, 98, 56));
    // Painted after the soil so that the grass covers its top edge, from 0.84 to 0.86.
    c.fill(shapes::rect(0.f, 0.82f, 1.f, 0.86f), qv::Color::bytes(92, 184, 76));

    // The jelly mid-flight along its arc: a dotted trail, a few stars and its shadow below.
    for (int i = 0; i < 6; ++i) {
        // Stops at 5/6, so the last and largest dot sits near (0.37, 0.43), just above the jelly's
        // top-left corner.
        float t = static_cast<float>(i) / 6.f;
        c.fill(shapes::circle(0.12f + 0.3f * t, 0.72f - 0.3f * std::sin(t * 1.6f), 0.008f + 0.006f * t),
               qv::Color{1.f, 1.f, 1.f, 0.85f});
    }
    c.fill(shapes::star(0.2f, 0.5f, 0.035f, 12.f), qv::Color::bytes(255, 214, 64));
    c.fill(shapes::star(0.8f, 0.58f, 0.045f, -8.f), qv::Color::bytes(255, 214, 64));
    c.fill(shapes::star(0.86f, 0.42f, 0.025f, 20.f), qv::Color::bytes(255, 214, 64));
    // The four numbers enclose the ellipse tested below, which spans u 0.39 to 0.61 and v 0.822 to
    // 0.848; change them together.
    c.fill(Shape{0.38f, 0.82f, 0.62f, 0.85f,
                 [](float u, float v) {
                     const float du = (u - 0.5f) / 0.11f, dv = (v - 0.835f) / 0.013f;
                     return du * du + dv * dv <= 1.f;
                 }},
           qv::Color{0.f, 0.f, 0.f, 0.2f});
    const std::string flag = (context.resources / "flag-png-square-xs" / "south-korea_flag-png-square-xs.png").string();
    SDL_Surface* jelly = IMG_Load(flag.c_str());
    if (!jelly) {
        std::fprintf(stderr, "contentgen: the share card needs %s (run the flags first): %s\n", flag.c_str(), IMG_GetError());
        TTF_Quit();
        return false;
    }
    // Integer arithmetic gives 307 pixels, with the left edge at 358 and the top at 481. The
    // picture ends at 788, above the grass that starts near 840.
    const int jellySize = kSize * 3 / 10;
    blitSquare(c, loadSquare(jelly), (kSize - jellySize) / 2, kSize * 47 / 100, jellySize);
    SDL_FreeSurface(jelly);

    text(c, kTitle, 210, kSize * 0.5f, kSize * 0.2f, qv::Color::white(), kPurple, 10);
    text(c, kTagline, 56, kSize * 0.5f, kSize * 0.36f, qv::Color::white(), kPurple, 4);
    text(c, kTaglineEnd, 56, kSize * 0.5f, kSize * 0.42f, qv::Color::white(), kPurple, 4);
    text(c, "Free to play", 44, kSize * 0.5f, kSize * 0.93f, qv::Color::white(), qv::Color::bytes(90, 50, 24), 3);
    // Comes after the last text call, since each one opens and closes its own font.
    TTF_Quit();
    return saveInto(c, context.resources, "share", "ShareCard");
}
