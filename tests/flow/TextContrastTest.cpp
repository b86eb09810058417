/*
 * Starts real scenes, walks the text components found in them and requires a contrast of at least
 * 4.5 between each text colour and its backdrop. The backdrop is worked out from the label's
 * outline or its ancestors' images, not from rendered pixels, so a sibling image behind a label
 * does not count.
 */
#include "GameFixture.h"
#include "Runtime.h"
#include "flow/QuitPrompt.h"
#include "platform/render/ColourVision.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/LeaderboardScreen.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using qv::ColourVision::contrast;

// What a label is read against: its own outline when that is solid and wide enough to read
// against (the labels over the sky), else the nearest image it lies on (a button, a card).
bool backdrop(const qv::Text& text, qv::Color& out) {
    // Both limits must hold: an outline of alpha 0.8 but width 2 is passed over for the ancestors.
    if (text.outlineColor.a >= 0.75f && text.outlineWidth >= 3.f) {
        out = text.outlineColor;
        return true;
    }
    // Fainter images are skipped: for a label in a 0.5 alpha panel on a solid card, the card's
    // colour counts.
    for (const qv::Transform* t = text.transform().parent(); t; t = t->parent())
        if (auto* image = t->gameObject().getComponent<qv::Image>(); image && image->color.a >= 0.75f) {
            out = image->color;
            return true;
        }
    return false;
}

std::string pathOf(const qv::GameObject& o) {
    std::string path = o.name();
    for (const qv::Transform* t = o.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}

void expectReadableText(const std::string& where) {
    for (qv::GameObject* o : qv::allObjects())
        for (qv::Text* text : o->getComponents<qv::Text>()) {
            qv::Color behind;
            // A failed ASSERT returns from this helper only: the remaining labels go unchecked,
            // yet the calling test carries on with its next scene.
            ASSERT_TRUE(backdrop(*text, behind)) << where << ": " << pathOf(*o) << " has nothing to be read against";
            EXPECT_GE(contrast(text->color, behind), 4.5f) << where << ": " << pathOf(*o) << " \"" << text->text << "\"";
        }
}

TEST(TextContrastTest, EveryLabelOfTheMenusTheGameAndTheirCardsStandsOutAtLeastFourAndAHalfToOne) {
    for (const char* scene : {"Main", "Game", "Customize"}) {
        // Scoped to the loop body, so one scene's runtime is destroyed before the next starts.
        Runtime runtime(realContent());
        ASSERT_TRUE(runtime.startScene(scene));
        runtime.run(2);
        expectReadableText(scene);
    }
    Runtime runtime(realContent());
    ASSERT_TRUE(runtime.startScene("Main"));
    runtime.run(2);
    qv::findObjectOfType<QuitPrompt>()->ask();
    qv::LeaderboardScreen::show("Best distances", {"12.3m"});
    expectReadableText("the quit card and the board");
}

}  // namespace
