#include "ArtKinds.h"
#include "PixelPaint.h"
#include "Shapes.h"

// The flag that marks the player's best distance: a tall white pole with a gold ball on top
// and a red pennant carrying a gold star, all with a dark outline so it reads against every
// theme's sky and ground. The pole's foot is the picture's bottom centre.
bool generateRecordFlag(const ArtContext& context) {
    PaintCanvas c(256);
    const qv::Color outline = qv::Color::bytes(40, 24, 40);
    const float pole = 0.5f;
    // Pole with a base plate.
    c.fill(shapes::rect(pole - 0.022f, 0.06f, pole + 0.022f, 0.99f), outline);
    c.fill(shapes::rect(pole - 0.012f, 0.07f, pole + 0.012f, 0.98f), qv::Color::bytes(240, 240, 246));
    c.fill(shapes::rect(pole - 0.07f, 0.955f, pole + 0.07f, 1.f), outline);
    c.fill(shapes::rect(pole - 0.06f, 0.962f, pole + 0.06f, 0.995f), qv::Color::bytes(120, 120, 134));
    c.fill(shapes::circle(pole, 0.06f, 0.035f), outline);
    c.fill(shapes::circle(pole, 0.06f, 0.025f), qv::Color::bytes(255, 210, 60));
    // A pennant that waves a little towards its tip.
    const std::vector<shapes::Point> outer = {{pole + 0.01f, 0.09f}, {pole + 0.25f, 0.12f}, {pole + 0.46f, 0.2f},
                                              {pole + 0.25f, 0.29f}, {pole + 0.01f, 0.34f}};
    const std::vector<shapes::Point> inner = {{pole + 0.02f, 0.105f}, {pole + 0.245f, 0.133f}, {pole + 0.42f, 0.2f},
                                              {pole + 0.245f, 0.277f}, {pole + 0.02f, 0.325f}};
    c.fill(shapes::polygon(outer), outline);
    c.fill(shapes::polygon(inner), qv::Color::bytes(230, 50, 70));
    c.fill(shapes::polygon({{pole + 0.02f, 0.105f}, {pole + 0.245f, 0.133f}, {pole + 0.42f, 0.2f}, {pole + 0.02f, 0.2f}}),
           qv::Color{1.f, 1.f, 1.f, 0.18f});
    c.fill(shapes::star(pole + 0.16f, 0.215f, 0.075f), outline);
    c.fill(shapes::star(pole + 0.16f, 0.215f, 0.058f), qv::Color::bytes(255, 214, 70));
    return saveInto(c, context.resources, "world", "recordflag");
}
