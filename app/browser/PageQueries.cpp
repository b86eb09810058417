// What the page may ask the running game: where an object is on screen and what a label says.
// The browser test finds the buttons and the jelly through these, whatever the layout and the
// camera do, instead of guessing pixels.

#include "core/SettingsKeys.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/services/QueuedLeaderboardService.h"
#include "platform/storage/Settings.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <emscripten.h>
#include <malloc.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

// The answer lives until the next question; the page copies it at once.
std::string answer;

qv::GameObject* named(const char* nameOrTag) {
    qv::GameObject* o = qv::find(nameOrTag);
    return o ? o : qv::findWithTag(nameOrTag);
}

}  // namespace

extern "C" {

/// "x y" of the object's centre as a fraction of the canvas from its top-left corner (a
/// control's rectangle, a world object's position through the main camera); "" when no active
/// object has that name or tag.
EMSCRIPTEN_KEEPALIVE const char* quivvle_where(const char* nameOrTag) {
    answer.clear();
    qv::GameObject* o = named(nameOrTag);
    if (!o || qv::Screen::width() <= 0 || qv::Screen::height() <= 0) return answer.c_str();
    qv::Vec2 point;
    if (auto* rect = o->getComponent<qv::RectTransform>()) {
        const qv::Rect r = rect->worldRect();
        point = {r.x + r.width / 2, r.y + r.height / 2};
    } else if (qv::Camera* camera = qv::Camera::main()) {
        const qv::Vec3 p = camera->worldToScreenPoint(o->transform().position());
        point = {p.x, p.y};
    } else {
        return answer.c_str();
    }
    answer = std::to_string(point.x / qv::Screen::width()) + " " +
             std::to_string(1.f - point.y / qv::Screen::height());
    return answer.c_str();
}

/// The text of the first label on the named active object or under it; "" when none.
EMSCRIPTEN_KEEPALIVE const char* quivvle_text(const char* name) {
    answer.clear();
    if (qv::GameObject* o = qv::find(name))
        if (auto* text = o->getComponentInChildren<qv::Text>()) answer = text->text;
    return answer.c_str();
}

/// Every control and label drawn now, one a line: "control NAME x y w h" (its rectangle, as
/// fractions of the canvas from its top-left corner) and "text NAME h" (the label's font size as
/// a fraction of the canvas height). The browser test measures them against a finger.
EMSCRIPTEN_KEEPALIVE const char* quivvle_drawn() {
    answer.clear();
    const float w = static_cast<float>(qv::Screen::width()), h = static_cast<float>(qv::Screen::height());
    for (qv::Canvas* canvas : qv::UiSystem::canvasesInDrawOrder())
        for (qv::Graphic* g : qv::UiSystem::graphicsInDrawOrder(*canvas)) {
            const qv::GameObject& o = g->gameObject();
            const qv::Rect r = o.getComponent<qv::RectTransform>()->worldRect();
            if (r.width <= 0.f || r.height <= 0.f) continue;  // the resting scene cover
            if (o.getComponent<qv::Selectable>())
                answer += "control " + o.name() + " " + std::to_string(r.x / w) + " " +
                          std::to_string(1.f - (r.y + r.height) / h) + " " + std::to_string(r.width / w) + " " +
                          std::to_string(r.height / h) + "\n";
            if (auto* text = o.getComponent<qv::Text>(); text && !text->text.empty() && text->color.a > 0.f)
                answer += "text " + o.name() + " " +
                          std::to_string(static_cast<float>(text->fontSize) * canvas->scaleFactor() / h) + "\n";
        }
    return answer.c_str();
}

/// The game being played as the leaderboard would get it, as JSON: {"seed", "script",
/// "distance"}, the distance the game stored at its game over (null before). The browser test
/// has the board's replay play it again.
EMSCRIPTEN_KEEPALIVE const char* quivvle_game_run() {
    auto* reports = qv::Engine::find<qv::QueuedLeaderboardService>();
    const qv::LeaderboardService::Run run = reports ? reports->currentRun() : qv::LeaderboardService::Run{};
    const qv::SettingsStore& settings = qv::Settings::store();
    const std::string& key = SettingsKeys::distance.name;
    answer = nlohmann::json{{"seed", run.seed},
                            {"script", run.script},
                            {"distance", settings.hasKey(key) ? nlohmann::json(settings.getFloat(key)) : nlohmann::json()}}
                 .dump();
    return answer.c_str();
}

/// Bytes of the game's heap in use now (not the heap's size, which never shrinks).
EMSCRIPTEN_KEEPALIVE int quivvle_heap_in_use() { return static_cast<int>(mallinfo().uordblks); }

}  // extern "C"
