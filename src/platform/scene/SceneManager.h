#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qv {

class Scene;

/// Scene loading by name or build index. Loads are requested now and happen at the end of
/// the frame: the builder fills the new scene, then the running scene's objects go
/// (survivors stay) and the new scene's objects wake up.
/// The scene list and the builder belong to the running engine: set them after making it.
namespace SceneManager {
/// The scene list: build index i is names[i].
void setSceneList(std::vector<std::string> names);
const std::vector<std::string>& sceneList();
/// Fills a freshly made scene; returns false when it could not (the load is then abandoned
/// and the running scene stays). While it runs, GameObject::create, instantiate and addComponent
/// put objects into the new scene and hold back their callbacks until it is complete.
using Builder = std::function<bool(Scene& scene)>;
void setBuilder(Builder builder);

/// Reads ahead for a scene about to be loaded, so that its load has less to do in one frame:
/// start begins it, then step runs at the end of every frame (one frame's share of the work)
/// until it returns false or a scene loads; in the frame it returns false the builder fills the
/// scene, whose objects then wait, unawake and outside the running scenes, for its load. Headless frames take no real time, so there step
/// is told to wait for work it would otherwise leave running beside the game: each frame then
/// does the same from run to run.
struct Preparer {
    std::function<void(const std::string& name)> start;
    std::function<bool(bool wait)> step;
};
void setPreparer(Preparer preparer);
/// Starts preparing that scene (see Preparer); a name not in the list is ignored, for the load
/// itself reports it.
void prepareScene(const std::string& name);

/// Logs an error and keeps the current scene when the name is not in the list.
void loadScene(const std::string& name);
void loadScene(int buildIndex);
/// Replaces the running scene with an empty one of that name (build index -1), for tests
/// and code-made scenes: at once outside a frame, at the end of the frame inside one.
void loadEmpty(const std::string& name);
/// Runs a requested load at once; outside a frame only (the app's first scene). Returns
/// false when nothing was loaded.
bool loadPendingNow();
/// The scene the engine runs; an engine starts with an empty one named "Untitled".
Scene& activeScene();
const std::string& activeSceneName();
int activeSceneBuildIndex();
int sceneCount();
}  // namespace SceneManager

}  // namespace qv
