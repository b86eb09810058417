#include "GameFixture.h"
#include "Runtime.h"
#include "flow/GameManager.h"
#include "platform/input/Vibrator.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VerticalLayout.h"
#include "support/CountingVibrator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

struct ScreenSize {
    int width, height;
    float pixelRatio = 0.f;  // 0: a desktop window, which does not say
};

// Windows of landscape phones and tablets from 16:9 to 21:9 and 4:3, small and large, phones
// and a tablet held upright and a 32:9 monitor; the game lays itself out for each one's frame.
const ScreenSize kWindows[] = {
    {1280, 720}, {1920, 1080}, {2340, 1080}, {2400, 1080}, {2520, 1080}, {2560, 1600}, {2048, 1536}, {1024, 768},
    {720, 1280}, {1080, 2400}, {1536, 2048}, {3840, 1080},
};

// Phones in a browser, which lays the controls out in the device's independent pixels: 740 x
// 360 at 3, 915 x 412 at 2.625, 640 x 360 at 3 and 873 x 393 at 2.75, all held sideways (held
// upright the page asks to turn the phone).
const ScreenSize kPhones[] = {{2220, 1080, 3.f}, {2402, 1081, 2.625f}, {1920, 1080, 3.f}, {2400, 1080, 2.75f}};

// A finger's width (Android's touch target) and the smallest text a phone player reads, both
// in device-independent pixels.
constexpr float kMinControlPoints = 48.f;
constexpr float kMinTextPoints = 12.f;

/// One drawn element as the player sees it: its rectangle and, for a label, the text's own box.
struct Drawn {
    qv::Graphic* graphic;
    qv::Rect rect;
    qv::Rect textBox;  // zero for an image
    bool opaque;
    float scale;  // of its canvas: pixels per reference pixel
};

// Two rectangles must intrude on each other by more than one unit on both axes. If a spans x from
// 0 to 100 and b starts at 99.5, then 99.5 + 1 < 100 fails and they count as apart.
bool overlaps(const qv::Rect& a, const qv::Rect& b) {
    const float slack = 1.f;  // shared edges and anti-aliased rims do not count
    return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
           b.y + slack < a.y + a.height;
}

// Each side may stick out by one unit, which absorbs rounding in the layout. The size passed in is
// that of the frame, not of the window around it.
bool insideScreen(const qv::Rect& r, const ScreenSize& s) {
    return r.x >= -1.f && r.y >= -1.f && r.x + r.width <= s.width + 1.f && r.y + r.height <= s.height + 1.f;
}

// The walk starts at the parent, so an object is not its own ancestor.
bool isAncestor(const qv::GameObject& ancestor, const qv::GameObject& o) {
    for (const qv::Transform* t = o.transform().parent(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

/// The text's own box inside its element, placed by its alignment.
qv::Rect textBoxOf(qv::Text& text, const qv::Rect& rect, float scale) {
    // The preferred size is multiplied by the canvas scale to bring it to the units of the
    // element's world rectangle.
    qv::Vec2 size = text.preferredSize() * scale;
    // The alignment's number is read as a cell of a three by three grid: a % 3 is the column and a
    // / 3 the row, counted from the end with the largest y. Value 4 centres the text both ways.
    // Value 0 in an element 100 high with text 20 high gives y = rect.y + 80 * 0.5 * 2, so the
    // text touches the far edge. Reordering the enumerators would break this.
    int a = static_cast<int>(text.alignment);
    // A text wider than its element makes the difference negative, so a centred one sticks out
    // equally on both sides and the box still shows where it is drawn.
    float x = rect.x + (rect.width - size.x) * 0.5f * static_cast<float>(a % 3);
    float y = rect.y + (rect.height - size.y) * 0.5f * static_cast<float>(2 - a / 3);
    return {x, y, size.x, size.y};
}

/// Everything drawn on a screen of that size, in draw order.
std::vector<Drawn> drawnAt(const ScreenSize& s) {
    qv::Screen::setSize(s.width, s.height);
    qv::Screen::setPixelRatio(s.pixelRatio);
    qv::UiSystem::layout({static_cast<float>(s.width), static_cast<float>(s.height)});
    // Rows stack by the sizes this layout gave them, as the next frame does.
    for (qv::GameObject* o : qv::allObjects())
        if (auto* rows = o->getComponent<qv::VerticalLayout>()) rows->arrange();
    qv::UiSystem::layout({static_cast<float>(s.width), static_cast<float>(s.height)});
    std::vector<Drawn> out;
    for (qv::Canvas* canvas : qv::UiSystem::canvasesInDrawOrder())
        for (qv::Graphic* g : qv::UiSystem::graphicsInDrawOrder(*canvas)) {
            qv::Rect rect = g->gameObject().getComponent<qv::RectTransform>()->worldRect();
            if (rect.width <= 0.f || rect.height <= 0.f) continue;  // the resting scene cover
            auto* text = g->gameObject().getComponent<qv::Text>();
            qv::Rect box = text ? textBoxOf(*text, rect, canvas->scaleFactor()) : qv::Rect{};
            out.push_back({g, rect, box, !text && g->color.a >= 0.9f, canvas->scaleFactor()});
        }
    return out;
}

/// On a phone every control a finger presses is a finger wide and high, and every label big
/// enough to read, in the device's independent pixels.
void expectFingerSized(const Drawn& d, float pixelRatio, const std::string& name) {
    const qv::GameObject& o = d.graphic->gameObject();
    if (o.getComponent<qv::Selectable>()) {
        EXPECT_GE(d.rect.width / pixelRatio, kMinControlPoints - 0.5f) << name << " is too narrow for a finger";
        EXPECT_GE(d.rect.height / pixelRatio, kMinControlPoints - 0.5f) << name << " is too low for a finger";
    }
    if (auto* text = o.getComponent<qv::Text>(); text && !text->text.empty()) {
        EXPECT_GE(static_cast<float>(text->fontSize) * d.scale / pixelRatio, kMinTextPoints - 0.05f) << name << " is too small to read";
    }
}

/// On every screen: nothing leaves the screen, every label fits its element, no label runs
/// into another, and no opaque panel drawn later covers a label outside it.
enum class Phones { Left, Too };

void expectReadableOnEveryScreen(const std::string& what, Phones phones = Phones::Left) {
    // The phones' pixel ratio must not stay for the tests after this one.
    struct DesktopAgain {
        ~DesktopAgain() { qv::Screen::setPixelRatio(0.f); }
    } desktopAgain;
    std::vector<ScreenSize> windows(std::begin(kWindows), std::end(kWindows));
    if (phones == Phones::Too) windows.insert(windows.end(), std::begin(kPhones), std::end(kPhones));
    for (const ScreenSize& window : windows) {
        const qv::Screen::Size frame = qv::Screen::frameForWindow(window.width, window.height);
        const ScreenSize s{frame.width, frame.height, window.pixelRatio};
        SCOPED_TRACE(what + " in a " + std::to_string(window.width) + "x" + std::to_string(window.height) + " window" +
                     (s.pixelRatio > 0.f ? " at pixel ratio " + std::to_string(s.pixelRatio) : ""));
        std::vector<Drawn> drawn = drawnAt(s);
        ASSERT_FALSE(drawn.empty());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const Drawn& d = drawn[i];
            const std::string& name = d.graphic->gameObject().name();
            const std::string parent = d.graphic->transform().parent() ? d.graphic->transform().parent()->gameObject().name() : "";
            EXPECT_TRUE(insideScreen(d.rect, s)) << parent << "/" << name << " leaves the screen";
            if (s.pixelRatio > 0.f) expectFingerSized(d, s.pixelRatio, parent + "/" + name);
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

// Writes straight into the component. Call it after the last run and before the check: no frame
// passes in between, so the scene's own code cannot replace the text.
void setText(const std::string& objectName, const std::string& text) {
    qv::GameObject* o = qv::find(objectName);
    ASSERT_NE(o, nullptr) << objectName;
    o->getComponent<qv::Text>()->text = text;
}

TEST(ScreenLayoutTest, TheMenuFitsEveryScreen) {
    Runtime runtime(realContent());
    ASSERT_TRUE(runtime.startScene("Main"));
    runtime.run(2);
    expectReadableOnEveryScreen("menu", Phones::Too);
}

TEST(ScreenLayoutTest, TheJellyLabScenesFitEveryScreen) {
    for (const char* scene : {"JellyDemoPush", "JellyDemoLook", "JellyDemoFling"}) {
        Runtime runtime(realContent());
        ASSERT_TRUE(runtime.startScene(scene));
        runtime.run(2);
        expectReadableOnEveryScreen(scene, Phones::Too);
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
        runtime.run(60);  // the panels slide in on real time (game over's after 0.6 s)
        if (state.runningDistanceShown) setText("DistanceLabel", "8888.8m");
        setText("Count", "999");
        expectReadableOnEveryScreen(state.name, Phones::Too);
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
        expectReadableOnEveryScreen(offer, Phones::Too);
    }
}

}  // namespace

namespace {

// Hands the click directly to the Toggle with a default event, so no pointer position or hit test
// is involved.
void tapToggle(const std::string& name) {
    qv::GameObject* o = qv::find(name);
    ASSERT_NE(o, nullptr) << name;
    o->getComponent<qv::Toggle>()->onPointerClick({});
}

// A phone that can buzz shows the vibration toggle in the card's title band: the harder case.
TEST(ScreenLayoutTest, TheSettingsCardAndItsConfirmationFitEveryScreen) {
    Runtime runtime(realContent());
    CountingVibrator motor;
    runtime.provide<qv::Vibrator>(&motor);
    ASSERT_TRUE(runtime.startScene("Main"));
    runtime.run(2);
    tapToggle("SettingsGear");
    runtime.run(20);
    expectReadableOnEveryScreen("menu settings", Phones::Too);
    tapToggle("ResetToggle");
    runtime.run(2);
    expectReadableOnEveryScreen("reset confirmation", Phones::Too);
}

TEST(ScreenLayoutTest, ThePauseSettingsFitEveryScreen) {
    Runtime runtime(realContent());
    CountingVibrator motor;
    runtime.provide<qv::Vibrator>(&motor);
    ASSERT_TRUE(runtime.startScene("Game"));
    runtime.run(2);
    GameManager::Instance()->PauseMethod();
    runtime.run(40);
    tapToggle("SettingsGear");
    runtime.run(20);
    setText("Count", "999");
    expectReadableOnEveryScreen("pause settings", Phones::Too);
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
