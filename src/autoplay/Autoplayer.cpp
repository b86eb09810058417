#include "autoplay/Autoplayer.h"

#include "autoplay/OnScreenButton.h"
#include "autoplay/PullPredictor.h"
#include "jelly/JellyObjectPuller.h"
#include "flow/GameManager.h"
#include "jelly/JellyObjectSticky.h"
#include "platform/input/InputState.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "world/LevelMaker.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <cstdio>
#include <limits>

namespace {
// A button is pressed once it has stood still this long (a panel sliding in has arrived).
constexpr int kButtonSteadyFrames = 10;
// After pressing a button, the scene change or the panel it causes gets this long.
constexpr int kAfterButtonFrames = 120;
// The jelly and the camera count as at rest after this many frames without moving more than
// this (world units a frame); a jelly on a moving platform never rests, so after the longest
// wait the pull is made anyway.
constexpr int kStillFrames = 6;
constexpr float kStillDistance = 0.01f;
constexpr int kLongestWait = 300;
// Before a pull the screen is watched this many times, this many frames apart: enough to tell
// what moves from what stands, and short, since most of the level stands still.
constexpr int kLooks = 4;
constexpr int kFramesBetweenLooks = 6;
// Something deadly that moves within this reach of the jelly (world units) and whose cycle is
// not known yet is watched until it is, for at most this many frames in all.
constexpr float kLearnReach = 9.f;
constexpr int kLongestLearning = 900;
// Near something deadly that moves, the pull may wait for its moment: these many frames
// later at most, tried this many apart, each frame of waiting worth a little less.
constexpr float kTimingReach = 7.f;
constexpr int kLongestDelay = 100;
constexpr int kDelayStep = 10;
constexpr float kDelayCost = 0.02f;
// The view is read this far beyond the screen's edges (world units): what is cut by the edge.
constexpr float kViewMargin = 0.5f;
// The drag of a pull: frames from the press to each move and to the release.
constexpr int kDragMoves = 3;
constexpr int kReleaseAfter = 6;
// A pull the game does not take (the jelly is not on the ground or stuck) is let go and
// tried again this much later.
constexpr int kRefusedPullFrames = 30;
// A pull's landing is braked when the jelly, having fallen faster than this (world units a
// frame), stops falling; it is watched for until this many frames past the predicted landing.
constexpr float kFallingSpeed = 0.05f;
constexpr float kStoppedFalling = -0.01f;
constexpr int kLandingLateFrames = 60;
// Only a landing where it was foreseen is braked (world units): one that went elsewhere (over
// a wall's top it failed to stick to) is left to roll on. A flat throw may never fall fast:
// once its landing is due, being there will do.
constexpr float kBrakeReach = 1.5f;
constexpr float kLandedHeight = 0.35f;
// Frames a physics step takes at 1/60 s frames, for the predicted landing's frame.
constexpr float kFramesPerStep = 1.2f;
// A pull that starts this much farther than any before it in the level is headway; after
// kPatientPulls pulls without any, each further one takes a little more risk.
constexpr float kHeadway = 2.f;
constexpr float kNewLevelBehind = 50.f;
constexpr int kPatientPulls = 2;
// The next pull starting this far from where the last was foreseen to leave the jelly: missed.
constexpr float kMissedBy = 2.f;
constexpr float kBoldnessPerPull = 1.f;
// Pulls refused one after another before the game is given up with the pause panel's Restart;
// so is a game that has made no headway for this many pulls (footholds that only lead back
// to each other): a player would rather try a fresh level.
constexpr int kRefusalsBeforeRestart = 6;
constexpr int kPullsWithoutHeadwayBeforeRestart = 30;
constexpr const char* kPauseLabel = "II";
// A finger is kept this far inside the screen's edges (pixels).
constexpr float kEdgePixels = 4.f;
// A hop is tried where the best pull from the ground gains less than kHopBelow, and made
// where the pull in the air that follows it is foreseen to score kHopGain more. The pull in
// the air is pressed this many frames after the hop's release: well inside the moment after
// leaving the ground in which the game still takes a pull, near the top of a short hop.
constexpr float kHopBelow = 1.f;
constexpr float kHopGain = 3.f;
constexpr int kAirPressFrames = 24;
constexpr float kFramesPerSecond = 60.f;
// The strongest hop straight up is looked for from the longest pull down, this much shorter
// each time, until the finger's release lies on the screen.
constexpr float kHopStrengthStep = 0.1f;

qv::RawInput pointer(qv::RawInput::Kind kind, qv::Vec2 at) {
    qv::RawInput raw;
    raw.kind = kind;
    raw.id = 0;
    raw.position = at;
    raw.asTouch = true;  // the mouse's button and the first finger at once, as a script's pointer is
    return raw;
}

qv::Vec2 screenOf(const qv::Camera& camera, qv::Vec2 world) {
    const qv::Vec3 s = camera.worldToScreenPoint({world.x, world.y, 0.f});
    return {s.x, s.y};
}

const char* endName(PullPredictor::End end) {
    switch (end) {
        case PullPredictor::End::Ground: return "ground";
        case PullPredictor::End::Solid: return "solid";
        case PullPredictor::End::Sticky: return "sticky";
        case PullPredictor::End::Portal: return "portal";
        case PullPredictor::End::Hazard: return "hazard";
        case PullPredictor::End::Unseen: return "unseen";
        case PullPredictor::End::Airborne: return "airborne";
    }
    return "?";
}

/// For the log only, never for play: the level piece whose slot holds x (pieces are named
/// after their templates, "Thorns(Clone)"), so a run tells which piece ended each game.
std::string pieceAt(float x) {
    const LevelMaker* maker = qv::findObjectOfType<LevelMaker>();
    if (!maker) return "?";
    const qv::GameObject* nearest = nullptr;
    for (const qv::Transform* child : maker->transform().children()) {
        const qv::GameObject& piece = child->gameObject();
        if (piece.destroyScheduled() || piece.name().find("(Clone)") == std::string::npos) continue;
        if (!nearest || std::abs(piece.transform().position().x - x) < std::abs(nearest->transform().position().x - x))
            nearest = &piece;
    }
    return nearest ? nearest->name() : "?";
}

/// The game-over panel's distance line as it reads, without its markup.
std::string shownDistance() {
    const GameManager* game = qv::findObjectOfType<GameManager>();
    const qv::Text* line = game ? game->distanceText.get() : nullptr;
    if (!line) return "?";
    std::string text = line->text;
    for (const char* tag : {"<b>", "</b>"})
        for (auto at = text.find(tag); at != std::string::npos; at = text.find(tag)) text.erase(at, std::string(tag).size());
    return text;
}

/// The distance the game shows while it runs.
std::string shownHud() {
    const qv::GameObject* label = qv::find("DistanceLabel");
    const qv::Text* shown = label ? label->getComponent<qv::Text>() : nullptr;
    return shown ? shown->text : "?";
}

/// The part of the world the camera shows, and a margin.
qv::Rect viewOf(const qv::Camera& camera) {
    const qv::Vec3 at = camera.transform().position();
    const float halfHeight = camera.orthographicSize + kViewMargin;
    const float halfWidth = camera.orthographicSize * camera.aspect() + kViewMargin;
    return {at.x - halfWidth, at.y - halfHeight, 2.f * halfWidth, 2.f * halfHeight};
}
}  // namespace

void Autoplayer::poll(int frame, qv::InputState& into) {
    watchMovers(frame);
    if (!gesture_.empty()) {
        feedDue(frame, into);
        return;
    }
    if (frame < idleUntil_) return;
    const std::string& scene = qv::SceneManager::activeSceneName();
    if (scene != "Game") refusedPulls_ = 0;
    if (scene == "Main") {
        forgetJelly();
        pressButton(frame, "Play");
    } else if (scene == "Game") {
        qv::GameObject* jelly = qv::findWithTag("Player");
        const auto* look = jelly ? jelly->getComponent<qv::MeshRenderer>() : nullptr;
        if (jelly && look && look->enabled() && refusedPulls_ >= kRefusalsBeforeRestart) {
            // Come to rest where no pull can start (on top of a wall it failed to stick to): a
            // player would pause and restart.
            if (inGame_) {
                inGame_ = false;
                forgetLevel();
                qv::Log::detail("[autoplay] stuck: " + shownHud() + " on " + pieceAt(lastJellyX_));
            }
            if (!OnScreenButton::find("Restart")) {
                pressButton(frame, kPauseLabel);
            } else {
                pressButton(frame, "Restart");
                if (!gesture_.empty()) refusedPulls_ = 0;
            }
        } else if (jelly && look && look->enabled() && airPullAt_ >= 0) {
            // A hop is under way: the jelly's drawn place is followed up to the pull in the air.
            qv::Camera* camera = qv::Camera::main();
            if (frame < airPullAt_ || !camera) airLast_ = jelly->transform().position().xy();
            else airPull(frame, *jelly, *camera);
        } else if (jelly && look && look->enabled()) {
            lastJellyX_ = jelly->transform().position().x;
            inGame_ = true;
            play(frame, *jelly);
        } else {
            // The jelly is gone from the screen: the game is over.
            forgetJelly();
            refusedPulls_ = 0;
            if (inGame_) {
                inGame_ = false;
                forgetLevel();
                qv::Log::detail("[autoplay] game over: " + shownDistance() + " on " + pieceAt(lastJellyX_));
            }
            pressButton(frame, "Restart");
        }
    }
    if (!gesture_.empty()) feedDue(frame, into);
}

void Autoplayer::watchMovers(int frame) {
    const qv::GameObject* jelly = qv::SceneManager::activeSceneName() == "Game" ? qv::findWithTag("Player") : nullptr;
    const qv::Camera* camera = qv::Camera::main();
    if (jelly && camera) movers_.watch(frame, viewOf(*camera));
    else movers_.forget();
}

void Autoplayer::feedDue(int frame, qv::InputState& into) {
    qv::GameObject* jelly = qv::findWithTag("Player");
    if (frame == checkPullAt_) {
        checkPullAt_ = -1;
        if (!jelly || !pullLineShows(*jelly)) {
            // The game did not take the press as a pull: lift the finger where it went down.
            gesture_.clear();
            gesture_.push_back({frame, qv::RawInput::Kind::PointerUp, pressAt_});
            idleUntil_ = frame + refusedWait_;
            if (!braking_) ++refusedPulls_;
        } else if (braking_) {
            awaitLanding_ = false;
        } else {
            refusedPulls_ = 0;
        }
        braking_ = false;
    }
    const qv::Camera* camera = qv::Camera::main();
    while (!gesture_.empty() && gesture_.front().frame <= frame) {
        const Touch& t = gesture_.front();
        const qv::Vec2 at =
            t.onJelly && jelly && camera ? screenOf(*camera, jelly->transform().position().xy() + t.fromJelly) : t.at;
        into.feed(pointer(t.kind, at));
        gesture_.pop_front();
    }
}

void Autoplayer::pressButton(int frame, const char* label) {
    const std::optional<qv::Vec2> at = OnScreenButton::find(label);
    if (!at) {
        buttonSteady_ = 0;
        return;
    }
    buttonSteady_ = (buttonSteady_ > 0 && *at == buttonAt_) ? buttonSteady_ + 1 : 1;
    buttonAt_ = *at;
    if (buttonSteady_ < kButtonSteadyFrames) return;
    buttonSteady_ = 0;
    gesture_.push_back({frame, qv::RawInput::Kind::PointerDown, *at});
    gesture_.push_back({frame + 2, qv::RawInput::Kind::PointerUp, *at});
    idleUntil_ = frame + kAfterButtonFrames;
    qv::Log::detail(std::string("[autoplay] press ") + label);
}

void Autoplayer::forgetJelly() {
    airPullAt_ = -1;
    stillFrames_ = 0;
    waitedFrames_ = 0;
    nextLook_ = 0;
    seen_ = SeenWorld{};
}

void Autoplayer::forgetLevel() {
    // The next game starts at the start, however far this one got in its level.
    farthest_ = std::numeric_limits<float>::lowest();
    pullsWithoutHeadway_ = 0;
    tried_.clear();
}

void Autoplayer::play(int frame, qv::GameObject& jelly) {
    qv::Camera* camera = qv::Camera::main();
    if (!camera) return;
    const qv::Vec3 jellyAt = jelly.transform().position();
    const qv::Vec3 cameraAt = camera->transform().position();
    const bool still = qv::Vec3::distance(jellyAt, lastJelly_) < kStillDistance &&
                       qv::Vec3::distance(cameraAt, lastCamera_) < kStillDistance;
    const float fall = jellyAt.y - lastJelly_.y;
    lastJelly_ = jellyAt;
    lastCamera_ = cameraAt;
    if (awaitLanding_) {
        fastestFall_ = std::min(fastestFall_, fall);
        if (frame > releasedAt_ + landingFrames_ + kLandingLateFrames) awaitLanding_ = false;
        else if (std::abs(jellyAt.x - landing_.x) < kBrakeReach && std::abs(jellyAt.y - landing_.y) < kLandedHeight &&
                 ((fastestFall_ < -kFallingSpeed && fall > kStoppedFalling) || frame >= releasedAt_ + landingFrames_) &&
                 brake(frame, jelly, *camera))
            return;
    }
    ++waitedFrames_;
    if (!still && waitedFrames_ < kLongestWait) {
        // Whatever was watched so far was watched from elsewhere.
        stillFrames_ = 0;
        seen_ = SeenWorld{};
        return;
    }
    if (++stillFrames_ < kStillFrames && waitedFrames_ < kLongestWait) return;
    if (seen_.looks() == 0) {
        const auto* sticky = jelly.getComponent<JellyObjectSticky>();
        seen_.begin(viewOf(*camera), jelly, sticky ? sticky->stickToTags : std::vector<std::string>{}, &movers_);
        nextLook_ = frame;
    }
    if (seen_.looks() < kLooks || (waitedFrames_ < kLongestLearning && movers_.learning(jellyAt.xy(), kLearnReach))) {
        if (frame >= nextLook_) {
            seen_.look();
            nextLook_ = frame + kFramesBetweenLooks;
        }
        return;
    }
    pull(frame, jelly, *camera);
}

void Autoplayer::pull(int frame, qv::GameObject& jelly, qv::Camera& camera) {
    const qv::Vec2 start = jelly.transform().position().xy();
    const qv::Vec2 press = screenOf(camera, start);
    // Something of the user interface drawn over the jelly would take the press.
    if (qv::UiSystem::raycast(press)) {
        forgetJelly();
        idleUntil_ = frame + kRefusedPullFrames;
        return;
    }
    const PullPredictor predictor(PullPredictor::bodyOf(jelly));
    // Headway: the farthest start of this level so far; a start far behind it is a new level.
    if (start.x < farthest_ - kNewLevelBehind || start.x > farthest_ + kHeadway) {
        farthest_ = start.x;
        pullsWithoutHeadway_ = 0;
        tried_.clear();
    } else if (++pullsWithoutHeadway_ >= kPullsWithoutHeadwayBeforeRestart) {
        refusedPulls_ = kRefusalsBeforeRestart;
        forgetJelly();
        return;
    }
    if (foresaw_ && !tried_.empty() && qv::Vec2::distance(start, foreseen_) > kMissedBy) tried_.back().missed = true;
    PullChooser chooser;
    chooser.tried = tried_;
    chooser.caution = 1.f / (1.f + kBoldnessPerPull * static_cast<float>(std::max(0, pullsWithoutHeadway_ - kPatientPulls)));
    chooser.movers = &movers_;
    // Next to something deadly that moves, the moment counts too: the same pulls are tried
    // let go a little later, and the best of them waits for its time.
    const int longestDelay = movers_.inSweep(start, kTimingReach) ? kLongestDelay : 0;
    PullChooser::Choice choice;
    int delay = 0;
    for (int wait = 0; wait <= longestDelay; wait += kDelayStep) {
        chooser.framesToRelease = static_cast<float>(wait + kReleaseAfter);
        PullChooser::Choice c = chooser.choose(start, predictor, seen_, fingerReaches(camera, start));
        c.score -= kDelayCost * static_cast<float>(wait);
        if (wait == 0 || c.score > choice.score) {
            choice = c;
            delay = wait;
        }
    }
    frame += delay;
    if (delay == 0 && choice.score < kHopBelow && hop(frame, jelly, camera, predictor, chooser, choice.score)) return;
    tried_.push_back({start, choice.pull});
    queuePull(frame, press, screenOf(camera, start + choice.pull), false, choice.pull);
    expectLanding(frame, choice);
    logPull("", start, choice, chooser.caution, frame);
    if (delay > 0) qv::Log::detail("[autoplay] waited " + std::to_string(delay) + " frames for its moment");
    forgetJelly();
    idleUntil_ = frame + kReleaseAfter + 1;
}

bool Autoplayer::hop(int frame, qv::GameObject& jelly, qv::Camera& camera, const PullPredictor& predictor,
                     PullChooser& chooser, float bestFromHere) {
    const qv::Vec2 start = jelly.transform().position().xy();
    const qv::Vec2 under{start.x, start.y - predictor.body().radius - 0.5f * SeenWorld::kCellSize};
    // Only the ground gives the moment after leaving it in which a pull is still taken.
    if (!(seen_.at(under) & SeenWorld::kGround)) return false;
    // Straight up, as hard as the finger can pull straight down on the screen.
    qv::Vec2 up{0.f, -predictor.body().maxPull};
    const auto reaches = fingerReaches(camera, start);
    while (up.y < 0.f && !reaches(up)) up.y += kHopStrengthStep;
    const auto* puller = jelly.getComponent<JellyObjectPuller>();
    const float slowed = puller ? puller->pullingTimeScale : 1.f;
    const float seconds = (kAirPressFrames + kReleaseAfter * slowed) / kFramesPerSecond;
    const PullPredictor::Free top = predictor.after(start, up, seconds, seen_);
    if (!(up.y < 0.f) || !top.clear) return false;
    chooser.framesToRelease = static_cast<float>(kReleaseAfter + kAirPressFrames + kReleaseAfter);
    const PullChooser::Choice air = chooser.choose(top.at, predictor, seen_, fingerReaches(camera, top.at));
    if (!(air.score > bestFromHere + kHopGain)) return false;

    queuePull(frame, screenOf(camera, start), screenOf(camera, start + up), false, up);
    awaitLanding_ = false;
    char line[160];
    std::snprintf(line, sizeof line, "[autoplay] hop %d at %s from %.2f %.2f by %.2f %.2f, frame %d", pulls_,
                  shownHud().c_str(), start.x, start.y, up.x, up.y, frame);
    qv::Log::detail(line);
    airSeen_ = seen_;
    forgetJelly();
    airPullAt_ = frame + kReleaseAfter + kAirPressFrames;
    airCaution_ = chooser.caution;
    airLast_ = start;
    idleUntil_ = frame + kReleaseAfter + 1;
    return true;
}

void Autoplayer::airPull(int frame, qv::GameObject& jelly, qv::Camera& camera) {
    airPullAt_ = -1;
    // Where the jelly will be at the release: it flies on, slowed, while the finger drags.
    const qv::Vec2 at = jelly.transform().position().xy();
    const auto* puller = jelly.getComponent<JellyObjectPuller>();
    const float slowed = puller ? puller->pullingTimeScale : 1.f;
    const qv::Vec2 start = at + (at - airLast_) * (kReleaseAfter * slowed);
    const PullPredictor predictor(PullPredictor::bodyOf(jelly));
    PullChooser chooser;
    chooser.tried = tried_;
    chooser.caution = airCaution_;
    chooser.movers = &movers_;
    chooser.framesToRelease = static_cast<float>(kReleaseAfter);
    const PullChooser::Choice choice = chooser.choose(start, predictor, airSeen_, fingerReaches(camera, start));
    tried_.push_back({start, choice.pull});
    queuePull(frame, screenOf(camera, at), {}, true, choice.pull);
    expectLanding(frame, choice);
    logPull(" in the air", start, choice, chooser.caution, frame);
    idleUntil_ = frame + kReleaseAfter + 1;
}

std::function<bool(qv::Vec2)> Autoplayer::fingerReaches(const qv::Camera& camera, qv::Vec2 from) const {
    const float width = static_cast<float>(camera.pixelWidth());
    const float height = static_cast<float>(camera.pixelHeight());
    return [&camera, from, width, height](qv::Vec2 pull) {
        const qv::Vec2 s = screenOf(camera, from + pull);
        return s.x >= kEdgePixels && s.x <= width - kEdgePixels && s.y >= kEdgePixels && s.y <= height - kEdgePixels;
    };
}

void Autoplayer::queuePull(int frame, qv::Vec2 press, qv::Vec2 release, bool onJelly, qv::Vec2 pull) {
    gesture_.push_back({frame, qv::RawInput::Kind::PointerDown, press, onJelly});
    for (int i = 1; i <= kDragMoves; ++i) {
        const float share = static_cast<float>(i) / kDragMoves;
        gesture_.push_back({frame + i, qv::RawInput::Kind::PointerMove, press + (release - press) * share, onJelly, pull * share});
    }
    gesture_.push_back({frame + kReleaseAfter, qv::RawInput::Kind::PointerUp, release, onJelly, pull});
    checkPullAt_ = frame + 1;
    refusedWait_ = kRefusedPullFrames;
    pressAt_ = press;
    ++pulls_;
}

void Autoplayer::expectLanding(int frame, const PullChooser::Choice& choice) {
    foreseen_ = choice.flight.at;
    foresaw_ = choice.flight.end == PullPredictor::End::Ground || choice.flight.end == PullPredictor::End::Sticky;
    // A landing on ground is braked where it comes down; a sticky wall holds by itself.
    awaitLanding_ = choice.flight.end == PullPredictor::End::Ground;
    releasedAt_ = frame + kReleaseAfter;
    landingFrames_ = static_cast<int>(choice.flight.steps * kFramesPerStep);
    landing_ = choice.flight.at;
    fastestFall_ = 0.f;
}

void Autoplayer::logPull(const char* where, qv::Vec2 start, const PullChooser::Choice& choice, float caution, int frame) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "[autoplay] pull %d at %s from %.2f %.2f%s by %.2f %.2f: %s at %.2f %.2f, score %.1f, caution %.2f, frame %d",
                  pulls_, shownHud().c_str(), start.x, start.y, where, choice.pull.x, choice.pull.y,
                  endName(choice.flight.end), choice.flight.at.x, choice.flight.at.y, choice.score, caution, frame);
    qv::Log::detail(line);
}

bool Autoplayer::brake(int frame, qv::GameObject& jelly, qv::Camera& camera) {
    const qv::Vec2 press = screenOf(camera, jelly.transform().position().xy());
    if (qv::UiSystem::raycast(press)) return false;
    // Pressed and let go at once where the jelly is drawn: the release stops every body and
    // pushes with a pull of next to nothing.
    gesture_.push_back({frame, qv::RawInput::Kind::PointerDown, press});
    gesture_.push_back({frame + 1, qv::RawInput::Kind::PointerUp, press, true});
    checkPullAt_ = frame + 1;
    refusedWait_ = 1;
    pressAt_ = press;
    braking_ = true;
    qv::Log::detail("[autoplay] brake at " + std::to_string(jelly.transform().position().x));
    return true;
}

bool Autoplayer::pullLineShows(const qv::GameObject& jelly) const {
    const auto* puller = jelly.getComponent<JellyObjectPuller>();
    const qv::GameObject* line = puller ? puller->lineObject() : nullptr;
    const auto* drawn = line ? line->getComponent<qv::LineRenderer>() : nullptr;
    return drawn && drawn->enabled();
}
