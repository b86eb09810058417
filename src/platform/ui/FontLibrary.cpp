#include "platform/ui/FontLibrary.h"

#include "platform/scene/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

namespace qv {
namespace {

// Opened sizes are few in practice; a scale animation on sizes could open many.
constexpr std::size_t kMaxOpenFonts = 48;
// Wider than any screen, and within what graphics devices take as one texture: a longer label
// would be refused by the device and vanish whole, so its raster keeps the side it is aligned to.
constexpr int kMaxRasterSide = 8192;

int clampSize(int pixelSize) { return std::clamp(pixelSize, 1, FontLibrary::kMaxPixelSize); }

// Characters that neither face kerns or shapes against each other: a string of them is drawn
// exactly as its characters drawn one by one and set side by side at their widths.
constexpr std::string_view kNumerals = "0123456789.,:+-%m";

// The alpha of a blended raster (ARGB8888, or converted to it), or null where it cannot be read.
SDL_Surface* asArgb(SDL_Surface* glyphs) {
    if (!glyphs || glyphs->format->format == SDL_PIXELFORMAT_ARGB8888) return glyphs;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyphs);
    return converted;
}

std::uint8_t alphaAt(const SDL_Surface& s, int x, int y) {
    return static_cast<std::uint8_t>(
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch)[x] >> 24);
}

}  // namespace

FontLibrary& FontLibrary::shared() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    ready_ = TTF_Init() == 0;
    if (!ready_) Log::error(std::string("[ui] SDL_ttf could not start: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed while SDL_ttf is still running, and TTF_Quit is called only to match a
    // TTF_Init that succeeded.
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    if (ready_) TTF_Quit();
}

TTF_Font* FontLibrary::font(bool bold, int pixelSize) {
    if (!ready_) return nullptr;
    pixelSize = clampSize(pixelSize);
    auto key = std::make_pair(bold, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (fonts_.size() >= kMaxOpenFonts) {
        for (auto& [k, f] : fonts_) TTF_CloseFont(f);
        fonts_.clear();
        glyphs_.clear();
    }
    TTF_Font* f = TTF_OpenFont(bold ? kBoldFace : kRegularFace, pixelSize);
    if (!f) {
        if (!reportedMissing_[bold]) {
            Log::error(std::string("[ui] cannot open font ") + (bold ? kBoldFace : kRegularFace) + ": " + TTF_GetError());
            reportedMissing_[bold] = true;
        }
        return nullptr;
    }
    fonts_[key] = f;
    return f;
}

// A string_view need not end in a zero byte, which SDL_ttf's text calls require. The returned
// pointer lasts only until the next call, which overwrites the same buffer.
const char* FontLibrary::terminated(std::string_view text) {
    terminated_.assign(text);
    return terminated_.c_str();
}

bool FontLibrary::shapedWhole(TTF_Font* f, std::string_view text, Glyph& out) {
    // Blended text comes as ARGB8888; its alpha is read in place rather than from a converted copy.
    SDL_Surface* drawn = asArgb(TTF_RenderUTF8_Blended(f, terminated(text), SDL_Color{255, 255, 255, 255}));
    if (!drawn) return false;
    out.width = drawn->w;
    out.height = drawn->h;
    out.alpha.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.alpha[static_cast<std::size_t>(y) * out.width + x] = alphaAt(*drawn, x, y);
    SDL_FreeSurface(drawn);
    return true;
}

bool FontLibrary::numeralGlyphs(std::string_view text, bool bold, int pixelSize) {
    found_.clear();
    if (text.empty() || text.find_first_not_of(kNumerals) != std::string_view::npos) return false;
    for (char c : text) {
        auto key = std::make_tuple(bold, pixelSize, c);
        auto it = glyphs_.find(key);
        if (it == glyphs_.end()) {
            TTF_Font* f = font(bold, pixelSize);
            Glyph g;
            if (!f || !shapedWhole(f, std::string_view(&c, 1), g)) return false;
            it = glyphs_.emplace(key, std::move(g)).first;
        }
        found_.push_back(&it->second);
    }
    return true;
}

int FontLibrary::textWidth(std::string_view text, bool bold, int pixelSize) {
    if (numeralGlyphs(text, bold, pixelSize)) {
        int w = 0;
        for (const Glyph* g : found_) w += g->width;
        return w;
    }
    TTF_Font* f = font(bold, pixelSize);
    int w = 0, h = 0;
    if (!f || text.empty() || TTF_SizeUTF8(f, terminated(text), &w, &h) != 0) return 0;
    return w;
}

int FontLibrary::lineHeight(int pixelSize) {
    TTF_Font* f = font(false, pixelSize);
    return f ? TTF_FontHeight(f) : 0;
}

int FontLibrary::lineSkip(int pixelSize, float lineSpacing) {
    TTF_Font* f = font(false, pixelSize);
    // Adding 0.5 rounds to the nearest pixel: a skip of 19 at spacing 1.2 is 22.8 and becomes 23.
    return f ? static_cast<int>(TTF_FontLineSkip(f) * lineSpacing + 0.5f) : 0;
}

std::pair<int, int> FontLibrary::measure(const std::vector<TextRun>& runs, int pixelSize, float lineSpacing) {
    int width = 0;
    lineWidths_.clear();
    forEachLine(runs, line_, [&](const std::vector<LinePiece>& line) {
        int w = 0;
        for (const LinePiece& piece : line) w += textWidth(piece.text, piece.bold, pixelSize);
        width = std::max(width, w);
        lineWidths_.push_back(w);
    });
    // Text with no visible width, such as bare newlines, has no height either. Leaving here also
    // covers an empty line list, where size() - 1 would wrap round.
    if (width == 0) return {0, 0};
    // Only the gaps between lines use the spacing; the last line adds its full height. Three lines
    // with a skip of 20 and a height of 19 make 59.
    int height = lineSkip(pixelSize, lineSpacing) * static_cast<int>(lineWidths_.size() - 1) + lineHeight(pixelSize);
    return {width, height};
}

std::vector<TextRun> FontLibrary::wrap(const std::vector<TextRun>& runs, int pixelSize, int maxWidth) {
    std::vector<TextRun> out;
    wrap(runs, pixelSize, maxWidth, out);
    return out;
}

void FontLibrary::wrap(const std::vector<TextRun>& runs, int pixelSize, int maxWidth, std::vector<TextRun>& wrapped) {
    RunWriter add(wrapped);
    int lineWidth = 0;
    TextRun& pendingSpace = pendingSpace_;  // spaces before the next word: dropped when the line breaks there
    pendingSpace.text.clear();
    for (const TextRun& run : runs) {
        std::string_view rest = run.text;
        while (!rest.empty()) {
            std::size_t end = rest.find_first_of(" \n");
            std::string_view word = rest.substr(0, end);
            if (!word.empty()) {
                int w = textWidth(word, run.bold, pixelSize);
                int spaceWidth = pendingSpace.text.empty() ? 0 : runWidth(pendingSpace, pixelSize);
                // With maxWidth 100, a line of 60, a space of 5 and a word of 40 reach 105, so the
                // word starts a new line at width 40. Requiring lineWidth > 0 lets an overlong
                // word stand whole on its own line instead of breaking before it, and keeps spaces
                // that begin a line.
                if (lineWidth > 0 && lineWidth + spaceWidth + w > maxWidth) {
                    add.append("\n", run.bold);
                    lineWidth = 0;
                } else {
                    add.append(pendingSpace.text, pendingSpace.bold);
                    lineWidth += spaceWidth;
                }
                pendingSpace.text.clear();
                add.append(word, run.bold);
                lineWidth += w;
            }
            if (end == std::string_view::npos) break;
            if (rest[end] == '\n') {
                add.append("\n", run.bold);
                lineWidth = 0;
                pendingSpace.text.clear();
            } else {
                pendingSpace.text.push_back(' ');
                pendingSpace.bold = run.bold;
            }
            rest = rest.substr(end + 1);
        }
    }
    // Spaces after the last word have no later word to bring them in, so they are added here.
    add.append(pendingSpace.text, pendingSpace.bold);
}

TextImage FontLibrary::render(const std::vector<TextRun>& runs, int pixelSize, HorizontalAlign align,
                              float lineSpacing) {
    TextImage image;
    render(runs, pixelSize, align, lineSpacing, image);
    return image;
}

void FontLibrary::render(const std::vector<TextRun>& runs, int pixelSize, HorizontalAlign align, float lineSpacing,
                         TextImage& image) {
    // Named, not a structured binding: clang 14 will not capture one in the line lambda.
    const std::pair<int, int> size = measure(runs, pixelSize, lineSpacing);
    const int width = size.first, height = size.second;
    if (width <= 0 || height <= 0) {
        image.width = image.height = 0;
        image.rgba.clear();
        return;
    }
    image.width = std::min(width, kMaxRasterSide);
    image.height = std::min(height, kMaxRasterSide);
    const int cropX = align == HorizontalAlign::Left    ? 0
                      : align == HorizontalAlign::Right ? width - image.width
                                                        : (width - image.width) / 2;
    // White with zero alpha, so filtering at glyph edges never pulls in a dark fringe.
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    constexpr std::uint8_t kClearWhite[4] = {255, 255, 255, 0};
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) std::memcpy(&image.rgba[i], kClearWhite, 4);

    TTF_Font* regular = font(false, pixelSize);
    TTF_Font* bold = font(true, pixelSize);
    int ascent = std::max(regular ? TTF_FontAscent(regular) : 0, bold ? TTF_FontAscent(bold) : 0);
    int skip = lineSkip(pixelSize, lineSpacing);

    std::size_t index = 0;
    forEachLine(runs, line_, [&](const std::vector<LinePiece>& line) {
        const int top = static_cast<int>(index) * skip;
        const int lineWidth = lineWidths_[index++];  // measured above: each measure shapes the text again
        if (top >= image.height) return;
        int x = align == HorizontalAlign::Left ? 0
                : align == HorizontalAlign::Right ? width - lineWidth
                                                  : (width - lineWidth) / 2;
        for (const LinePiece& piece : line) {
            TTF_Font* f = piece.bold ? bold : regular;
            if (!f) continue;
            if (x >= cropX + image.width) break;
            const int y0 = top + ascent - TTF_FontAscent(f);
            // Lays a raster down at x, keeping the stronger alpha where glyphs overlap. Each row is
            // cut to the image once, not pixel by pixel: a label redraws as its number changes.
            auto lay = [&](const Glyph& g) {
                const int from = std::max(0, cropX - x);
                const int to = std::min(g.width, image.width + cropX - x);
                for (int y = std::max(0, -y0); y < g.height && y0 + y < image.height; ++y) {
                    const std::uint8_t* src = &g.alpha[static_cast<std::size_t>(y) * g.width];
                    std::uint8_t* dst =
                        &image.rgba[(static_cast<std::size_t>(y0 + y) * image.width + (x + from - cropX)) * 4 + 3];
                    for (int gx = from; gx < to; ++gx, dst += 4) *dst = std::max(*dst, src[gx]);
                }
                x += g.width;
            };
            if (numeralGlyphs(piece.text, piece.bold, pixelSize)) {
                for (const Glyph* g : found_) lay(*g);
                continue;
            }
            if (!shapedWhole(f, piece.text, shaped_)) {
                x += textWidth(piece.text, piece.bold, pixelSize);
                continue;
            }
            lay(shaped_);
        }
    });
}

}  // namespace qv
