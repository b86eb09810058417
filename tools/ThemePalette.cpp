#include "ThemePalette.h"

namespace {
// Only shortens the table rows; channels are 0 to 255.
qv::Color rgb(int r, int g, int b) { return qv::Color::bytes(r, g, b); }
}  // namespace

const std::vector<GroundLook>& groundLooks() {
    // Every fill stays darker and less saturated than the purple candy wall and the red
    // spikes, so those read the same in every theme. Snow lies in blue shade under its white
    // rim: a white top is lost against the white fields behind it.
    static const std::vector<GroundLook> looks = {
        {"dirt", rgb(214, 140, 78), rgb(168, 92, 46), rgb(110, 58, 30), 0.22f, 0.08f, 5.f, 3.f,
         rgb(138, 84, 50), rgb(92, 52, 32), rgb(196, 150, 104), rgb(70, 40, 26), FillPattern::Strata},
        {"grass", rgb(200, 245, 150), rgb(140, 222, 90), rgb(70, 170, 60), 0.26f, 0.06f, 8.f, 1.f,
         rgb(176, 112, 64), rgb(120, 72, 40), rgb(204, 150, 98), rgb(96, 58, 34), FillPattern::Specks},
        {"planet", rgb(170, 255, 236), rgb(70, 214, 200), rgb(30, 120, 140), 0.2f, 0.07f, 6.f, 4.f,
         rgb(58, 64, 112), rgb(34, 36, 72), rgb(92, 102, 160), rgb(24, 26, 56), FillPattern::Craters},
        {"sand", rgb(255, 240, 186), rgb(244, 214, 136), rgb(222, 176, 96), 0.3f, 0.04f, 3.f, 1.f,
         rgb(214, 164, 96), rgb(176, 124, 70), rgb(240, 204, 150), rgb(150, 104, 60), FillPattern::Strata},
        {"snow", rgb(255, 255, 255), rgb(196, 216, 242), rgb(138, 168, 212), 0.24f, 0.12f, 7.f, 6.f,
         rgb(108, 128, 160), rgb(70, 86, 118), rgb(190, 214, 240), rgb(56, 68, 96), FillPattern::Specks},
        {"stone", rgb(214, 218, 222), rgb(168, 172, 178), rgb(116, 120, 128), 0.22f, 0.03f, 4.f, 1.f,
         rgb(128, 130, 136), rgb(84, 86, 94), rgb(160, 162, 168), rgb(60, 62, 70), FillPattern::Bricks},
    };
    return looks;
}
