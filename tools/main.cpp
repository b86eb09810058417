#include "ArtKinds.h"

#include <cstdio>
#include <cstring>
#include <string>

// Writes the game's generated art and sound into the resource folder. Same code, same results:
// every kind draws from a fixed seed.
//
//     quivvle_contentgen [--out RESOURCES_DIR] [--icons-out ICONS_DIR] [--only KIND]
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
}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path resources = QUIVVLE_CONTENT_DIR "/resources";
    std::filesystem::path pageIcons = QUIVVLE_CONTENT_DIR "/../web/icons";
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            resources = argv[++i];
        } else if (std::strcmp(argv[i], "--icons-out") == 0 && i + 1 < argc) {
            pageIcons = argv[++i];
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            only = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--out RESOURCES_DIR] [--icons-out ICONS_DIR] [--only KIND]\n", argv[0]);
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
