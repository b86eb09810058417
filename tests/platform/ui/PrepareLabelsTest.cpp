#include "UiFixture.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/PrepareLabels.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PrepareLabelsTest : public UiFixture {
protected:
    PrepareLabelsTest() {
        qv::SceneManager::loadEmpty("Menu");
        layoutFor(1280, 720);
        qv::GameObject* canvas = makeCanvas();
        panel = makeElement("Panel", canvas);
        for (const char* text : {"Game Over", "Restart", "Menu"}) {
            qv::GameObject* o = makeElement(text, panel, {}, false);
            o->addComponent<qv::Text>()->text = text;
            labels.push_back(o->getComponent<qv::Text>());
        }
        panel->setActive(false);
        preparer = canvas->addComponent<qv::PrepareLabels>();
        preparer->panel = panel;
        preparer->delaySeconds = 0.f;
        scale = canvas->getComponent<qv::Canvas>()->scaleFactor();
    }
    /// How many labels have their raster for the canvas's scale (asking makes the others).
    int made() {
        int n = 0;
        for (qv::Text* label : labels) n += label->prepare(scale) ? 0 : 1;
        return n;
    }

    qv::GameObject* panel = nullptr;
    std::vector<qv::Text*> labels;
    qv::PrepareLabels* preparer = nullptr;
    float scale = 1.f;
};

// From the frame after their texts changed: the frame that changed them is a busy one.
TEST_F(PrepareLabelsTest, AHiddenPanelsLabelsAreMadeOneAFrameAndAgainWhenTheirTextChanges) {
    const struct {
        const char* name;
        int frames;
        int made;
    } cases[] = {{"the frame of the change", 1, 0}, {"one frame after", 2, 1}, {"three frames after", 4, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (qv::Text* label : labels) label->text += " ";  // none made for its text
        step(c.frames);
        EXPECT_EQ(made(), c.made);
    }
}

TEST_F(PrepareLabelsTest, NothingIsMadeBeforeTheDelayNorForAPanelOnScreen) {
    preparer->delaySeconds = 0.5f;
    step(20);  // a third of a second
    EXPECT_EQ(made(), 0);
    for (qv::Text* label : labels) label->text += " ";
    panel->setActive(true);
    for (qv::Text* label : labels) label->setEnabled(false);  // not drawn either
    step(40);
    EXPECT_EQ(made(), 0) << "the panel on screen draws its own";
}

}  // namespace
