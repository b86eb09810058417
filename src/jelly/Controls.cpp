/*
 * Looks the body up once in awake, then polls the keys each frame and turns them into forces.
 */
#include "jelly/Controls.h"

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"

void Controls::awake() { RB2D = gameObject().getComponent<qv::Rigidbody2D>(); }

void Controls::update() {
    if (!RB2D) return;
    // Both sides are tested independently: holding both adds 200 and -200, which cancel out.
    if (qv::Input::getKey(qv::KeyCode::Right)) RB2D->addForce({kSidePush, 0.f});
    if (qv::Input::getKey(qv::KeyCode::Left)) RB2D->addForce({-kSidePush, 0.f});
    if (qv::Input::getKeyDown(qv::KeyCode::Up)) RB2D->addForce({0.f, kUpPush});
}
