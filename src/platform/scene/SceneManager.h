#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qv {

class Scene;

/// Scene loading by name or build index. Loads are requested now and happen at the end of
/// the frame: the running scene's objects go (survivors stay) and the builder fills the new one.
namespace SceneManager {
/// The scene list: build index i is names[i].
void setSceneList(std::vector<std::string> names);
const std::vector<std::string>& sceneList();
/// Fills a freshly made scene; returns false when it could not (the load is then abandoned).
using Builder = std::function<bool(Scene& scene)>;
void setBuilder(Builder builder);

/// Logs an error and keeps the current scene when the name is not in the list.
void loadScene(const std::string& name);
void loadScene(int buildIndex);
Scene& activeScene();
const std::string& activeSceneName();
int activeSceneBuildIndex();
int sceneCount();
}  // namespace SceneManager

}  // namespace qv
