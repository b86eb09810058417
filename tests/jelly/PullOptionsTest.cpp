/*
 * Starts the menu scene and the game scene in turn, opens the settings card through its gear and
 * clicks both pull option rows through one full round. After each click the row's caption and the
 * stored value are read back together, so neither can change without the other. The game scene is
 * paused before the gear is looked up.
 */
#include "flow/GameFixture.h"
#include "Runtime.h"
#include "core/SettingsKeys.h"
#include "flow/GameManager.h"
#include "jelly/PullOptionButton.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes the caption from the row's direct child Label; a row without that child or its Text would
// break here rather than fail an expectation.
std::string labelOf(qv::GameObject& row) { return row.transform().find("Label")->gameObject().getComponent<qv::Text>()->text; }

// Both settings cards, the menu's and the pause panel's, carry the two rows, off at first.
TEST(PullOptionsTest, EachRowStepsItsStoredOptionRoundAndSaysWhichItIs) {
    for (const char* scene : {"Main", "Game"}) {
        SCOPED_TRACE(scene);
        Runtime runtime(realContent());
        ASSERT_TRUE(runtime.startScene(scene));
        runtime.run(2);
        if (std::string(scene) == "Game") GameManager::Instance()->PauseMethod();
        runtime.run(30);
        qv::GameObject* gear = qv::find("SettingsGear");
        ASSERT_NE(gear, nullptr);
        gear->getComponent<qv::Toggle>()->setIsOn(true);
        runtime.run(20);
        qv::GameObject* aim = nullptr;
        qv::GameObject* cancel = nullptr;
        for (qv::GameObject* o : qv::allObjects()) {
            if (o->name() == "AimPreviewRow") aim = o;
            if (o->name() == "DragCancelRow") cancel = o;
        }
        ASSERT_NE(aim, nullptr);
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(labelOf(*aim), "Aim preview: Off");
        EXPECT_EQ(labelOf(*cancel), "Drag back to cancel: Off");

        // The captions begin with the one due after the first click, so Off, already checked
        // above, comes last.
        const struct { qv::GameObject* row; const SettingKey<int>& key; std::vector<std::string> captions; } rows[] = {
            {aim, SettingsKeys::aimPreview, {"Aim preview: Short", "Aim preview: Full", "Aim preview: Off"}},
            {cancel, SettingsKeys::dragCancel, {"Drag back to cancel: On", "Drag back to cancel: Off"}},
        };
        for (const auto& r : rows)
            for (size_t i = 0; i < r.captions.size(); ++i) {
                r.row->getComponent<qv::Button>()->click();
                EXPECT_EQ(labelOf(*r.row), r.captions[i]);
                // Three captions give the stored values 1, 2, 0 and two give 1, 0, so the last
                // click brings each option back to 0, the value behind Off.
                EXPECT_EQ(readSetting(r.key), static_cast<int>((i + 1) % r.captions.size()));
            }
    }
}

}  // namespace
