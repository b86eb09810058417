#include "platform/ui/FontLibrary.h"

#include "platform/scene/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace qv {
namespace {

constexpr const char* kRegularFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Opened sizes are few in practice; a scale animation on sizes could open many.
constexpr std::size_t kMaxOpenFonts = 48;
// Wider than any screen, and within what graphics devices take as one texture: a longer label
// would be refused by the device and vanish whole, so its raster keeps the side it is aligned to.
constexpr int kMaxRasterSide = 8192;

int clampSize(int pixelSize) { return std::clamp(pixelSize, 1, FontLibrary::kMaxPixelSize); }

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

int FontLibrary::runWidth(const TextRun& run, int pixelSize) {
    TTF_Font* f = font(run.bold, pixelSize);
    int w = 0, h = 0;
    if (!f || run.text.empty() || TTF_SizeUTF8(f, run.text.c_str(), &w, &h) != 0) return 0;
    return w;
}

int FontLibrary::lineHeight(int pixelSize) {
    TTF_Font* f = font(false, pixelSize);
    return f ? TTF_FontHeight(f) : 0;
}

int FontLibrary::lineSkip(int pixelSize, float lineSpacing) {
    TTF_Font* f = font(false, pixelSize);
    return f ? static_cast<int>(TTF_FontLineSkip(f) * lineSpacing + 0.5f) : 0;
}

std::pair<int, int> FontLibrary::measure(const std::vector<TextRun>& runs, int pixelSize, float lineSpacing) {
    auto lines = splitLines(runs);
    int width = 0;
    for (auto& line : lines) {
        int w = 0;
        for (auto& run : line) w += runWidth(run, pixelSize);
        width = std::max(width, w);
    }
    if (width == 0) return {0, 0};
    int height = lineSkip(pixelSize, lineSpacing) * static_cast<int>(lines.size() - 1) + lineHeight(pixelSize);
    return {width, height};
}

std::vector<TextRun> FontLibrary::wrap(const std::vector<TextRun>& runs, int pixelSize, int maxWidth) {
    std::vector<TextRun> out;
    auto add = [&](std::string_view text, bool bold) {
        if (text.empty()) return;
        if (!out.empty() && out.back().bold == bold) out.back().text.append(text);
        else out.push_back({std::string(text), bold});
    };
    int lineWidth = 0;
    TextRun pendingSpace;  // spaces before the next word: dropped when the line breaks there
    for (const TextRun& run : runs) {
        std::string_view rest = run.text;
        while (!rest.empty()) {
            std::size_t end = rest.find_first_of(" \n");
            std::string_view word = rest.substr(0, end);
            if (!word.empty()) {
                int w = runWidth({std::string(word), run.bold}, pixelSize);
                int spaceWidth = pendingSpace.text.empty() ? 0 : runWidth(pendingSpace, pixelSize);
                if (lineWidth > 0 && lineWidth + spaceWidth + w > maxWidth) {
                    add("\n", run.bold);
                    lineWidth = 0;
                } else {
                    add(pendingSpace.text, pendingSpace.bold);
                    lineWidth += spaceWidth;
                }
                pendingSpace = {};
                add(word, run.bold);
                lineWidth += w;
            }
            if (end == std::string_view::npos) break;
            if (rest[end] == '\n') {
                add("\n", run.bold);
                lineWidth = 0;
                pendingSpace = {};
            } else {
                pendingSpace.text.push_back(' ');
                pendingSpace.bold = run.bold;
            }
            rest = rest.substr(end + 1);
        }
    }
    add(pendingSpace.text, pendingSpace.bold);
    return out;
}

TextImage FontLibrary::render(const std::vector<TextRun>& runs, int pixelSize, HorizontalAlign align,
                              float lineSpacing) {
    TextImage image;
    auto [width, height] = measure(runs, pixelSize, lineSpacing);
    if (width <= 0 || height <= 0) return image;
    image.width = std::min(width, kMaxRasterSide);
    image.height = std::min(height, kMaxRasterSide);
    const int cropX = align == HorizontalAlign::Left    ? 0
                      : align == HorizontalAlign::Right ? width - image.width
                                                        : (width - image.width) / 2;
    // White with zero alpha, so filtering at glyph edges never pulls in a dark fringe.
    image.rgba.assign(static_cast<std::size_t>(image.width) * image.height * 4, 255);
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 0;

    TTF_Font* regular = font(false, pixelSize);
    TTF_Font* bold = font(true, pixelSize);
    int ascent = std::max(regular ? TTF_FontAscent(regular) : 0, bold ? TTF_FontAscent(bold) : 0);
    int skip = lineSkip(pixelSize, lineSpacing);

    auto lines = splitLines(runs);
    for (std::size_t li = 0; li < lines.size(); ++li) {
        int lineWidth = 0;
        for (auto& run : lines[li]) lineWidth += runWidth(run, pixelSize);
        int x = align == HorizontalAlign::Left ? 0
                : align == HorizontalAlign::Right ? width - lineWidth
                                                  : (width - lineWidth) / 2;
        int top = static_cast<int>(li) * skip;
        if (top >= image.height) break;
        for (auto& run : lines[li]) {
            TTF_Font* f = run.bold ? bold : regular;
            if (!f) continue;
            if (x >= cropX + image.width) break;
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, run.text.c_str(), SDL_Color{255, 255, 255, 255});
            SDL_Surface* rgba = glyphs ? SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
            if (glyphs) SDL_FreeSurface(glyphs);
            if (!rgba) {
                x += runWidth(run, pixelSize);
                continue;
            }
            int y0 = top + ascent - TTF_FontAscent(f);
            for (int y = 0; y < rgba->h; ++y) {
                int dy = y0 + y;
                if (dy < 0 || dy >= image.height) continue;
                auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
                for (int gx = 0; gx < rgba->w; ++gx) {
                    int dx = x + gx - cropX;
                    if (dx < 0 || dx >= image.width) continue;
                    std::uint8_t& a = image.rgba[(static_cast<std::size_t>(dy) * image.width + dx) * 4 + 3];
                    a = std::max(a, src[gx * 4 + 3]);
                }
            }
            x += rgba->w;
            SDL_FreeSurface(rgba);
        }
    }
    return image;
}

}  // namespace qv
