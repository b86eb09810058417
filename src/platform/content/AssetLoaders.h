#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace qv {

/// How each kind of asset is made from its file. The render and audio layers register theirs
/// (texture, material, sprite, clip…) at start-up; the resource folder asks here by type.
class AssetLoaders {
public:
    /// Makes an asset from a resolved file; null when the file is not usable.
    using ErasedLoader = std::function<std::shared_ptr<void>(const std::string& resolvedFile,
                                                             const std::string& resourcePath)>;
    struct Entry {
        ErasedLoader load;
        /// File extensions tried when a path names no extension (".png"); also what loadAll lists.
        std::vector<std::string> extensions;
        std::string typeName;
        /// The loader reads only its file and thread-safe state, so a folder's files may be
        /// loaded several at once.
        bool concurrent = false;
    };

    /// Registers (or replaces) the loader for assets of type T.
    template <class T>
    static void add(std::function<std::shared_ptr<T>(const std::string& resolvedFile, const std::string& resourcePath)> loader,
                    std::vector<std::string> extensions = {}, bool concurrent = false) {
        addErased(typeid(T),
                  [loader = std::move(loader)](const std::string& file, const std::string& path) -> std::shared_ptr<void> {
                      return loader(file, path);
                  },
                  std::move(extensions), concurrent);
    }
    static void addErased(std::type_index type, ErasedLoader loader, std::vector<std::string> extensions,
                          bool concurrent = false);
    template <class T>
    static void remove() { removeErased(typeid(T)); }
    static void removeErased(std::type_index type);
    /// The loader for that type, or null.
    static const Entry* find(std::type_index type);
    /// Every loader registered, by type.
    static void forEach(const std::function<void(std::type_index, const Entry&)>& visit);
    /// A readable name for an asset type, for messages.
    static std::string typeName(std::type_index type);
};

}  // namespace qv
