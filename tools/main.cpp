#include "ArtKinds.h"
#include "platform/render/ColourVision.h"
#include "platform/render/Texture.h"

#include <cstdio>
#include <cstring>
#include <string>

// Writes the game's generated art and sound into the resource folder. Same code, same results:
// every kind draws from a fixed seed.
//
//     quivvle_contentgen [--out RESOURCES_DIR] [--icons-out ICONS_DIR] [--only KIND]
//     quivvle_contentgen --deuteranopia IN.png OUT.png
//
// The second form draws nothing: it writes the picture as a red-green colour-blind player
// sees it, to check that the art (a screenshot of it) still tells its hazards apart.
namespace {
struct Kind {
    const char* name;
    bool (*generate)(const ArtContext&);
};
const Kind kKinds[] = {
    {"flags", generateFlags},
    {"ground", generateGround},
    {"spikes", generateSpikes},
    {"spikebar", generateSpikeBar},
    {"portal", generatePortal},
    {"backgrounds", generateBackgrounds},
    {"sparkles", generateSparkles},
    {"sounds", generateSounds},
    {"music", generateMusic},
    {"sharecard", generateShareCard},
    {"shareicon", generateShareIcon},
    {"props", generateProps},
    {"recordflag", generateRecordFlag},
    {"dressing", dressLevels},
    {"icons", generateIcons},
    {"appicons", generateAppIcons},
};

std::uint32_t seedFor(const char* name) {
    std::uint32_t h = 2166136261u;  // FNV-1a: stable across platforms and runs
    for (const char* p = name; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
    return h;
}

int simulateDeuteranopia(const char* in, const char* out) {
    const std::shared_ptr<qv::Texture> picture = qv::Texture::loadPng(in);
    if (!picture) {
        std::fprintf(stderr, "contentgen: cannot read %s\n", in);
        return 1;
    }
    std::vector<std::uint8_t> pixels = picture->pixels();
    qv::ColourVision::deuteranopia(pixels);
    const qv::Texture seen("seen", picture->width(), picture->height(), std::move(pixels));
    return seen.savePng(out) ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path resources = QUIVVLE_CONTENT_DIR "/resources";
    std::filesystem::path pageIcons = QUIVVLE_CONTENT_DIR "/../web/icons";
    std::string only;
    if (argc == 4 && std::strcmp(argv[1], "--deuteranopia") == 0) return simulateDeuteranopia(argv[2], argv[3]);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            resources = argv[++i];
        } else if (std::strcmp(argv[i], "--icons-out") == 0 && i + 1 < argc) {
            pageIcons = argv[++i];
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            only = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--out RESOURCES_DIR] [--icons-out ICONS_DIR] [--only KIND]\n"
                                 "       %s --deuteranopia IN.png OUT.png\n", argv[0], argv[0]);
            return 2;
        }
    }
    bool ok = true, matched = false;
    for (const Kind& kind : kKinds) {
        if (!only.empty() && only != kind.name) continue;
        matched = true;
        std::printf("contentgen: %s\n", kind.name);
        ok = kind.generate({resources, seedFor(kind.name), pageIcons}) && ok;
    }
    if (!matched) {
        std::fprintf(stderr, "contentgen: no kind of art named %s\n", only.c_str());
        return 2;
    }
    return ok ? 0 : 1;
}
