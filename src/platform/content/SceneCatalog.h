#pragma once

#include <string>
#include <vector>

namespace qv {

class ResourceFolder;
class Scene;

/// The scene list, scenes/scenes.json ({"scenes": ["Main", "Game", ...]}; a scene's build
/// index is its place in the list), and the builder that fills a scene from scenes/<Name>.json.
class SceneCatalog {
public:
    explicit SceneCatalog(ResourceFolder& folder) : folder_(folder) {}

    /// Reads the scene list; false (logged) when it cannot be read. Bad names are logged and left out.
    bool load();
    const std::vector<std::string>& names() const { return names_; }
    /// The build index of a scene, or -1 when it is not in the list.
    int buildIndex(const std::string& name) const;
    /// True when the scene is in the list and its file exists.
    bool hasScene(const std::string& name) const;
    /// Fills a loading scene from its file, objects in file order (their components wake once
    /// the scene manager swaps the scene in). False when the file is unreadable or no object list.
    bool build(Scene& scene) const;
    /// Gives the running engine's SceneManager the list, this builder and a preparer that
    /// reads a scene's files ahead (ResourceFolder::prepare); the catalog must outlive that engine.
    void install() const;

private:
    std::string sceneFile(const std::string& name) const;

    ResourceFolder& folder_;
    std::vector<std::string> names_;
};

}  // namespace qv
