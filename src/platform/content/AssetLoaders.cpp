/*
 * Keeps one process-wide table from asset type to loader entry; registering, removing, finding and
 * listing all go through it. A pointer from find() stays good until that type is removed, and
 * registering the type again changes the entry behind it.
 */
#include "platform/content/AssetLoaders.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

namespace qv {

namespace {
std::map<std::type_index, AssetLoaders::Entry>& table() {
    static std::map<std::type_index, AssetLoaders::Entry> loaders;
    return loaders;
}
}  // namespace

void AssetLoaders::addErased(std::type_index type, ErasedLoader loader, std::vector<std::string> extensions,
                             bool concurrent) {
    table()[type] = Entry{std::move(loader), std::move(extensions), typeName(type), concurrent};
}

void AssetLoaders::removeErased(std::type_index type) { table().erase(type); }

const AssetLoaders::Entry* AssetLoaders::find(std::type_index type) {
    auto it = table().find(type);
    return it == table().end() ? nullptr : &it->second;
}

void AssetLoaders::forEach(const std::function<void(std::type_index, const Entry&)>& visit) {
    for (const auto& [type, entry] : table()) visit(type, entry);
}

std::string AssetLoaders::typeName(std::type_index type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    // The demangler allocates its text with malloc, so it is freed here, after name has copied it;
    // free accepts the null a failed call leaves.
    std::free(readable);
    // "qv::Texture" reads better as "Texture" in content errors.
    if (name.rfind("qv::", 0) == 0) name.erase(0, 4);
    return name;
}

}  // namespace qv
