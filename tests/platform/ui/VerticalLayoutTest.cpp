/*
 * Builds a list of three rows with a VerticalLayout, runs a frame and checks where the layout put
 * them, then hides the middle row and checks that the last one moves up.
 */
#include "platform/ui/VerticalLayout.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

class VerticalLayoutTest : public EngineFixture {};

TEST_F(VerticalLayoutTest, StacksTheActiveRowsFromTheTopAndClosesTheGapOfAHiddenOne) {
    qv::GameObject* list = qv::GameObject::create("List");
    list->addComponent<qv::RectTransform>()->sizeDelta = {600.f, 500.f};
    auto* layout = list->addComponent<qv::VerticalLayout>();
    layout->spacing = 10.f;
    layout->paddingTop = 5.f;
    qv::RectTransform* rows[3];
    const float heights[] = {100.f, 60.f, 80.f};
    for (int i = 0; i < 3; ++i) {
        qv::GameObject* row = qv::GameObject::create("Row");
        row->transform().setParent(&list->transform(), false);
        rows[i] = row->addComponent<qv::RectTransform>();
        rows[i]->sizeDelta = {200.f, heights[i]};
        // A position off the expected one, so the test fails if the layout leaves x or y alone.
        rows[i]->anchoredPosition = {33.f, 44.f};
    }
    step(1);
    struct Expect {
        int row;
        float y;
    };
    // y counts down from the top edge: padding 5 gives -5, then 5 + 100 + 10 gives -115, and 115 +
    // 60 + 10 gives -185.
    for (Expect e : {Expect{0, -5.f}, Expect{1, -115.f}, Expect{2, -185.f}}) {
        SCOPED_TRACE(e.row);
        EXPECT_EQ(rows[e.row]->anchoredPosition, qv::Vec2(0.f, e.y));
        EXPECT_EQ(rows[e.row]->anchorMin, qv::Vec2(0.f, 1.f));
        EXPECT_EQ(rows[e.row]->anchorMax, qv::Vec2(1.f, 1.f));
        EXPECT_EQ(rows[e.row]->sizeDelta, qv::Vec2(0.f, heights[e.row]));  // as wide as the list
    }
    rows[1]->gameObject().setActive(false);
    step(1);
    // The hidden row gives up its height and its spacing, 60 + 10, so -185 becomes -115.
    EXPECT_EQ(rows[2]->anchoredPosition, qv::Vec2(0.f, -115.f));
}

}  // namespace
