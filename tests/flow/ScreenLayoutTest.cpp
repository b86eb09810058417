#include "GameFixture.h"
#include "Runtime.h"
#include "flow/GameManager.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

struct ScreenSize {
    int width, height;
};

// Windows of landscape phones and tablets from 16:9 to 21:9 and 4:3, small and large, phones
// and a tablet held upright and a 32:9 monitor; the game lays itself out for each one's frame.
const ScreenSize kWindows[] = {
    {1280, 720}, {1920, 1080}, {2340, 1080}, {2400, 1080}, {2520, 1080}, {2560, 1600}, {2048, 1536}, {1024, 768},
    {720, 1280}, {1080, 2400}, {1536, 2048}, {3840, 1080},
};

/// One drawn element as the player sees it: its rectangle and, for a label, the text's own box.
struct Drawn {
    qv::Graphic* graphic;
    qv::Rect rect;
    qv::Rect textBox;  // zero for an image
    bool opaque;
};

bool overlaps(const qv::Rect& a, const qv::Rect& b) {
    const float slack = 1.f;  // shared edges and anti-aliased rims do not count
    return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
           b.y + slack < a.y + a.height;
}

bool insideScreen(const qv::Rect& r, const ScreenSize& s) {
    return r.x >= -1.f && r.y >= -1.f && r.x + r.width <= s.width + 1.f && r.y + r.height <= s.height + 1.f;
}

bool isAncestor(const qv::GameObject& ancestor, const qv::GameObject& o) {
    for (const qv::Transform* t = o.transform().parent(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

/// The text's own box inside its element, placed by its alignment.
qv::Rect textBoxOf(qv::Text& text, const qv::Rect& rect, float scale) {
    qv::Vec2 size = text.preferredSize() * scale;
    int a = static_cast<int>(text.alignment);
    float x = rect.x + (rect.width - size.x) * 0.5f * static_cast<float>(a % 3);
    float y = rect.y + (rect.height - size.y) * 0.5f * static_cast<float>(2 - a / 3);
    return {x, y, size.x, size.y};
}

/// Everything drawn on a screen of that size, in draw order.
std::vector<Drawn> drawnAt(const ScreenSize& s) {
    qv::Screen::setSize(s.width, s.height);
    qv::UiSystem::layout({static_cast<float>(s.width), static_cast<float>(s.height)});
    std::vector<Drawn> out;
    for (qv::Canvas* canvas : qv::UiSystem::canvasesInDrawOrder())
        for (qv::Graphic* g : qv::UiSystem::graphicsInDrawOrder(*canvas)) {
            qv::Rect rect = g->gameObject().getComponent<qv::RectTransform>()->worldRect();
            if (rect.width <= 0.f || rect.height <= 0.f) continue;  // the resting scene cover
            auto* text = g->gameObject().getComponent<qv::Text>();
            qv::Rect box = text ? textBoxOf(*text, rect, canvas->scaleFactor()) : qv::Rect{};
            out.push_back({g, rect, box, !text && g->color.a >= 0.9f});
        }
    return out;
}

/// On every screen: nothing leaves the screen, every label fits its element, no label runs
/// into another, and no opaque panel drawn later covers a label outside it.
void expectReadableOnEveryScreen(const std::string& what) {
    for (const ScreenSize& window : kWindows) {
        const qv::Screen::Size frame = qv::Screen::frameForWindow(window.width, window.height);
        const ScreenSize s{frame.width, frame.height};
        SCOPED_TRACE(what + " in a " + std::to_string(window.width) + "x" + std::to_string(window.height) + " window");
        std::vector<Drawn> drawn = drawnAt(s);
        ASSERT_FALSE(drawn.empty());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const Drawn& d = drawn[i];
            const std::string& name = d.graphic->gameObject().name();
            const std::string parent = d.graphic->transform().parent() ? d.graphic->transform().parent()->gameObject().name() : "";
            EXPECT_TRUE(insideScreen(d.rect, s)) << parent << "/" << name << " leaves the screen";
            if (d.textBox.width <= 0.f) continue;
            EXPECT_LE(d.textBox.width, d.rect.width + 1.f) << parent << "/" << name << " runs past its element";
            for (std::size_t j = 0; j < drawn.size(); ++j) {
                const Drawn& other = drawn[j];
                if (j == i || !overlaps(d.textBox, other.textBox.width > 0.f ? other.textBox : other.rect)) continue;
                const std::string otherName = other.graphic->gameObject().name();
                if (other.textBox.width > 0.f) {
                    if (j > i) ADD_FAILURE() << parent << "/" << name << " runs into the label " << otherName;
                } else if (j > i && other.opaque) {
                    EXPECT_TRUE(isAncestor(other.graphic->gameObject(), d.graphic->gameObject()))
                        << parent << "/" << name << " is covered by " << otherName;
                }
            }
        }
    }
}

void setText(const std::string& objectName, const std::string& text) {
    qv::GameObject* o = qv::find(objectName);
    ASSERT_NE(o, nullptr) << objectName;
    o->getComponent<qv::Text>()->text = text;
}

TEST(ScreenLayoutTest, TheMenuFitsEveryScreen) {
    Runtime runtime(realContent());
    ASSERT_TRUE(runtime.startScene("Main"));
    runtime.run(2);
    expectReadableOnEveryScreen("menu");
}

TEST(ScreenLayoutTest, TheJellyLabScenesFitEveryScreen) {
    for (const char* scene : {"JellyDemoPush", "JellyDemoLook", "JellyDemoFling"}) {
        Runtime runtime(realContent());
        ASSERT_TRUE(runtime.startScene(scene));
        runtime.run(2);
        expectReadableOnEveryScreen(scene);
    }
}

TEST(ScreenLayoutTest, EveryPanelOfTheGameFitsEveryScreenWithTheLongestNumbers) {
    Runtime runtime(realContent());
    ASSERT_TRUE(runtime.startScene("Game"));
    runtime.run(2);
    GameManager* gm = GameManager::Instance();
    // Four-digit distances come after a few restart portals; the points stop at 999.
    const struct {
        const char* name;
        bool runningDistanceShown;
        std::function<void()> reach;
    } states[] = {
        {"playing", true, [] {}},
        {"paused", true, [gm] { gm->PauseMethod(); }},
        {"game over", false, [gm] {
             gm->PauseMethod();
             gm->SetState(GameManager::States::GAMEOVER);
             gm->SetDistance(8888.8f);
         }},
    };
    for (const auto& state : states) {
        state.reach();
        runtime.run(40);  // the panels slide in on real time
        if (state.runningDistanceShown) setText("DistanceLabel", "8888.8m");
        setText("Count", "999");
        expectReadableOnEveryScreen(state.name);
    }
    EXPECT_EQ(qv::find("DistanceLine")->getComponent<qv::Text>()->text, "8888.8m / <b>8888.8m </b>");
}

TEST(ScreenLayoutTest, ThePlayersScreenFitsEveryScreenInEachOfItsOffers) {
    Runtime runtime(realContent());
    ASSERT_TRUE(runtime.startScene("Customize"));
    runtime.run(2);
    // One offer shows at a time, in the same place; the longest name and numbers of the catalogue.
    for (const char* offer : {"SelectButton", "BuyButton", "DistanceLock"}) {
        for (const char* button : {"SelectButton", "BuyButton", "DistanceLock"}) {
            qv::GameObject* o = nullptr;
            for (qv::GameObject* candidate : qv::allObjects())
                if (candidate->name() == button) o = candidate;
            ASSERT_NE(o, nullptr) << button;
            o->setActive(std::string(button) == offer);
        }
        setText("PlayerName", "Czech Republic");
        setText("Count", "999");
        if (std::string(offer) == "BuyButton") setText("Price", "-999");
        if (std::string(offer) == "DistanceLock") setText("Needed", ">410m");
        expectReadableOnEveryScreen(offer);
    }
}

}  // namespace

namespace {

void tapToggle(const std::string& name) {
    qv::GameObject* o = qv::find(name);
    ASSERT_NE(o, nullptr) << name;
    o->getComponent<qv::Toggle>()->onPointerClick({});
}

TEST(ScreenLayoutTest, TheSettingsCardAndItsConfirmationFitEveryScreen) {
    Runtime runtime(realContent());
    ASSERT_TRUE(runtime.startScene("Main"));
    runtime.run(2);
    tapToggle("SettingsGear");
    runtime.run(20);
    expectReadableOnEveryScreen("menu settings");
    tapToggle("ResetToggle");
    runtime.run(2);
    expectReadableOnEveryScreen("reset confirmation");
}

TEST(ScreenLayoutTest, ThePauseSettingsFitEveryScreen) {
    Runtime runtime(realContent());
    ASSERT_TRUE(runtime.startScene("Game"));
    runtime.run(2);
    GameManager::Instance()->PauseMethod();
    runtime.run(40);
    tapToggle("SettingsGear");
    runtime.run(20);
    setText("Count", "999");
    expectReadableOnEveryScreen("pause settings");
}

// Both settings cards, the menu's and the pause panel's, are as tall as their rows: no empty
// band under the last one.
TEST(ScreenLayoutTest, EachSettingsCardEndsUnderItsLastRow) {
    for (const char* scene : {"Main", "Game"}) {
        SCOPED_TRACE(scene);
        Runtime runtime(realContent());
        ASSERT_TRUE(runtime.startScene(scene));
        runtime.run(2);
        if (std::string(scene) == "Game") {
            GameManager::Instance()->PauseMethod();
            runtime.run(40);
        }
        tapToggle("SettingsGear");
        runtime.run(20);
        qv::GameObject* card = qv::find("SettingsCard");
        qv::GameObject* rows = qv::find("SettingsRows");
        ASSERT_TRUE(card && rows);
        drawnAt({1920, 1080});  // lays the card out at the reference size, one pixel a pixel
        float lowest = 1e9f;
        for (qv::Transform* row : rows->transform().children())
            if (row->gameObject().activeSelf())
                lowest = std::min(lowest, row->gameObject().getComponent<qv::RectTransform>()->worldRect().y);
        const float gap = lowest - card->getComponent<qv::RectTransform>()->worldRect().y;
        EXPECT_GE(gap, 0.f);
        EXPECT_LE(gap, 40.f);
    }
}

}  // namespace
