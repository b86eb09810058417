// What the page may ask the running game: where an object is on screen and what a label says.
// The browser test finds the buttons and the jelly through these, whatever the layout and the
// camera do, instead of guessing pixels.

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <emscripten.h>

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

}  // extern "C"
