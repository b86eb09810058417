#include "platform/render/ColourVision.h"
#include "platform/render/Texture.h"
#include "support/QuivvleRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

// A panel in front of a scene dims what is behind it, as the share sheet does, so the eye goes
// to the panel: the same frames with and without the panel opened, in the game's own pictures.
namespace {

// The mean luminance of a rectangle of the picture, in pixels from its top left.
float meanLuminance(const qv::Texture& picture, int x0, int y0, int x1, int y1) {
    float sum = 0.f;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(picture.width()) + static_cast<size_t>(x)) * 4;
            const auto& px = picture.pixels();
            sum += qv::ColourVision::luminance(qv::Color::bytes(px[i], px[i + 1], px[i + 2]));
        }
    return sum / static_cast<float>(n);
}

TEST(PanelDimTest, TheSettingsCardAndThePausePanelDimTheSceneBehindThem) {
    struct Case {
        const char* name;
        const char* taps;  // the script's lines before the panel opens (y counts up)
        const char* opens;
        int frames;
    };
    // The region measured, left of every panel and clear of the buttons: hills and sky.
    const Case cases[] = {
        {"the menu's settings card", "", "60 down 1210 650\n62 up 1210 650\n", 100},
        {"the pause panel", "30 down 640 195\n32 up 640 195\n", "200 down 75 605\n202 up 75 605\n", 260},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        float brightness[2] = {};
        for (int open : {0, 1}) {
            const std::string tag = open ? "open" : "shut";
            std::ofstream(dir / (tag + ".input")) << "size 1280 720\n" << c.taps << (open ? c.opens : "");
            const std::filesystem::path shot = dir / (tag + ".png");
            ASSERT_EQ(runQuivvle({"--headless", "--seed", "1", "--theme", "grass", "--data-dir", (dir / tag).string(),
                                  "--input", (dir / (tag + ".input")).string(), "--frames", std::to_string(c.frames),
                                  "--screenshot", shot.string()},
                                 dir / (tag + ".err")),
                      0);
            const auto picture = qv::Texture::loadPng(shot.string());
            ASSERT_NE(picture, nullptr);
            brightness[open] = meanLuminance(*picture, 150, 300, 330, 460);
        }
        EXPECT_LT(brightness[1], 0.6f * brightness[0]) << "nothing behind the panel is dimmed";
    }
}

}  // namespace
