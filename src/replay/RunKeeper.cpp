/*
 * Builds up one run while the game is played and settles it once at game over. Each counted frame
 * passes through recordFrame into run_, then the ghost, if there is one, is shown at the same
 * frame index. At game over the run goes to the run book, unless it was a watched one, which puts
 * the points back instead.
 */
#include "replay/RunKeeper.h"

#include "core/SettingsKeys.h"
#include "flow/DistanceFormat.h"
#include "flow/GameManager.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "replay/RunBook.h"
#include "world/PointManager.h"

void RunKeeper::visitFields(qv::FieldVisitor& v) { qv::field(v, "captionText", captionText); }

namespace {
RunBook* runBook() { return qv::Engine::current() ? qv::Engine::current()->service<RunBook>() : nullptr; }
}  // namespace

void RunKeeper::start() {
    game_ = qv::findObjectOfType<GameManager>();
    // Stars picked up while watching a run were the player's once already.
    pointsBefore_ = readSetting(SettingsKeys::points);
    run_.flag = readSetting(SettingsKeys::PlayerName);
}

bool RunKeeper::recordFrame(const qv::GameObject& player) {
    auto* filter = player.getComponent<qv::MeshFilter>();
    // The conditional yields a temporary shared_ptr; binding it to this reference keeps it, and so
    // the mesh, alive until the function returns.
    const std::shared_ptr<qv::Mesh>& mesh = filter ? filter->mesh() : nullptr;
    if (!mesh || mesh->vertexCount() == 0) return false;
    world_.clear();
    for (const qv::Vec3& v : mesh->vertices()) world_.push_back(player.transform().transformPoint(v));
    return run_.addFrame(world_);
}

void RunKeeper::lateUpdate() {
    GameManager* game = game_.get();
    RunBook* book = runBook();
    if (!game || !book || finished_) return;
    if (game->State == GameManager::States::GAMEOVER) {
        gameOver();
        return;
    }
    const qv::GameObject* player = game->player();
    if (game->State != GameManager::States::PLAY || qv::Time::deltaTime() <= 0.f || !player) return;
    // A frame that could not be recorded is not counted either, so the ghost waits with the
    // player.
    if (!recordFrame(*player)) return;
    if (!ghostLooked_) {
        // Looked for once the player's mesh is built: the ghost is drawn with its layout.
        ghostLooked_ = true;
        auto* filter = player->getComponent<qv::MeshFilter>();
        auto* renderer = player->getComponent<qv::MeshRenderer>();
        if (std::optional<GhostRun> kept = book->ghost(); kept && filter && filter->mesh() && renderer) {
            qv::GameObject* object = qv::GameObject::create("Ghost");
            auto* ghost = object->addComponent<GhostJelly>();
            const float distance = kept->distance;
            // A ghost that cannot be worn is destroyed, and ghostLooked_ stays true, so the game
            // goes on without one and does not try again.
            if (ghost->wear(std::move(*kept), *filter->mesh(), *renderer)) {
                ghost_ = ghost;
                qv::Log::info("[runs] racing the ghost of a " + formatMetres(distance) + "m run");
            } else {
                qv::destroy(object);
            }
        }
    }
    if (GhostJelly* ghost = ghost_.get()) {
        // Turned off on the pause panel, it goes at once; it keeps its place in the run.
        ghost->gameObject().setActive(readSetting(SettingsKeys::ghosts) == 1);
        // Shown before the count goes up: the first recorded frame asks for ghost frame 0, the
        // second for frame 1.
        ghost->show(frames_);
    }
    ++frames_;
}

// Runs once, since finished_ stops lateUpdate from then on. The run book needs no null check here
// because lateUpdate has made it.
void RunKeeper::gameOver() {
    finished_ = true;
    RunBook* book = runBook();
    if (book->level() == RunBook::Level::Watch) {
        if (captionText) captionText->text = "distance";
        if (PointManager* points = PointManager::Instance()) {
            points->points(pointsBefore_);
            points->updateDisplayText();
        }
        return;
    }
    // With no frame recorded there is no run to hand over, and the caption stays as it is.
    if (frames_ == 0) return;
    run_.distance = readSetting(SettingsKeys::distance);
    book->finish(run_);
    if (book->level() != RunBook::Level::Daily || !captionText) return;
    if (std::optional<float> best = book->bestOn(book->day()))
        captionText->text = captionText->text + "  \u00b7  today's best " + formatMetres(*best) + "m";
}
