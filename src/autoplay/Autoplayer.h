#pragma once

#include "autoplay/MovingHazards.h"
#include "autoplay/PullChooser.h"
#include "autoplay/PullPredictor.h"
#include "autoplay/SeenWorld.h"
#include "platform/input/InputSource.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

#include <deque>
#include <functional>

namespace qv {
class Camera;
class GameObject;
}  // namespace qv

/// A player made of code (--autoplay): it reads the screen and plays through the pointer,
/// exactly as a finger would. On the menu it presses Play; in a game it waits for the jelly
/// and the camera to come to rest, watches the screen for a moment, chooses a pull on the
/// predictor (PullChooser) and makes it: a press on the jelly, a drag, a release. Where no
/// pull from the ground leads on (a wall too tall for the room under the jelly), it hops
/// straight up and pulls again in the air, as the game allows just after leaving the ground,
/// from where the whole of a pull fits on the screen. After a
/// game over it presses Restart and plays on. It sees only what the camera shows and never
/// touches the game other than through its pointer; it keeps no clock of its own, so for a
/// seed it plays the same game every time.
class Autoplayer final : public qv::InputSource {
public:
    void poll(int frame, qv::InputState& into) override;

    /// A press, drag or release is under way (the pointer may be down).
    bool gestureUnderWay() const { return !gesture_.empty(); }
    /// Pulls made so far (each one a press, a drag and a release on the jelly).
    int pulls() const { return pulls_; }

private:
    struct Touch {
        int frame;
        qv::RawInput::Kind kind;
        qv::Vec2 at;  // screen pixels from the bottom-left
        bool onJelly = false;  // wherever the jelly is drawn when the event is due
        qv::Vec2 fromJelly{};  // with onJelly, this far from its centre (world units)
    };

    /// Follows what moves on screen every frame, whatever else is under way.
    void watchMovers(int frame);
    void feedDue(int frame, qv::InputState& into);
    void pressButton(int frame, const char* label);
    void play(int frame, qv::GameObject& jelly);
    void pull(int frame, qv::GameObject& jelly, qv::Camera& camera);
    /// Where no pull from the ground scores bestFromHere + kHopGain, a hop straight up whose
    /// pull in the air does: queued, and true; otherwise false and nothing is done.
    bool hop(int frame, qv::GameObject& jelly, qv::Camera& camera, const PullPredictor& predictor, PullChooser& chooser,
             float bestFromHere);
    /// The second pull of a hop, made in the air from where the jelly is drawn now.
    void airPull(int frame, qv::GameObject& jelly, qv::Camera& camera);
    /// Queues a press at press, a drag and the release that makes this pull (world units from
    /// the centre); with onJelly every event follows the jelly as it is drawn.
    void queuePull(int frame, qv::Vec2 press, qv::Vec2 release, bool onJelly, qv::Vec2 pull);
    /// What the chosen pull leads the autoplayer to expect: where it rests, and a landing to brake.
    void expectLanding(int frame, const PullChooser::Choice& choice);
    void logPull(const char* where, qv::Vec2 start, const PullChooser::Choice& choice, float caution, int frame);
    /// Whether the finger's release for a pull from there lies on the screen.
    std::function<bool(qv::Vec2 pull)> fingerReaches(const qv::Camera& camera, qv::Vec2 from) const;
    /// After a landing: a press on the jelly and a release where it then is, which stops it dead.
    bool brake(int frame, qv::GameObject& jelly, qv::Camera& camera);
    bool pullLineShows(const qv::GameObject& jelly) const;
    void forgetJelly();
    void forgetLevel();

    std::deque<Touch> gesture_;
    int idleUntil_ = 0;
    int pulls_ = 0;

    // The button about to be pressed, seen in the same place this many frames running.
    qv::Vec2 buttonAt_;
    int buttonSteady_ = 0;

    // The jelly's and the camera's drawn places at the last frame, and for how long they held.
    qv::Vec3 lastJelly_;
    qv::Vec3 lastCamera_;
    int stillFrames_ = 0;
    int waitedFrames_ = 0;
    SeenWorld seen_;
    MovingHazards movers_;
    int nextLook_ = 0;
    // The farthest a pull has started from in this level, and the pulls since it was passed.
    float farthest_ = 0.f;
    int pullsWithoutHeadway_ = 0;
    std::vector<PullChooser::Tried> tried_;
    // Where the last pull was foreseen to leave the jelly, to tell a missed pull at the next.
    qv::Vec2 foreseen_;
    bool foresaw_ = false;
    // Where the jelly was last seen in this game, for the game-over line of the log.
    float lastJellyX_ = 0.f;
    bool inGame_ = false;
    // Set between the press of a pull and the check that the game took it; a refused press is
    // let go where it went down and tried again after refusedWait_ frames.
    int checkPullAt_ = -1;
    int refusedWait_ = 0;
    int refusedPulls_ = 0;
    bool braking_ = false;
    qv::Vec2 pressAt_;
    // The landing of the last pull, while it is awaited: from the release on, the jelly's fall is
    // watched, and once it stops falling on the ground it is braked.
    bool awaitLanding_ = false;
    int releasedAt_ = 0;
    int landingFrames_ = 0;
    qv::Vec2 landing_;
    float fastestFall_ = 0.f;
    // A hop under way: the frame its pull in the air is due, what the screen showed before it,
    // and the drawn place of the jelly at the last frame (its speed as the eye tells it).
    int airPullAt_ = -1;
    SeenWorld airSeen_;
    float airCaution_ = 1.f;
    qv::Vec2 airLast_;
};
