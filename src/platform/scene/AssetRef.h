#pragma once

#include <memory>
#include <string>
#include <typeindex>

namespace qv {

/// Type-erased part of an asset reference, so the content loader can fill any kind of asset.
class AssetRefBase {
public:
    virtual ~AssetRefBase() = default;
    virtual std::type_index assetType() const = 0;
    /// Stores the loaded asset (or null when it could not be loaded) with its resource path.
    virtual void assign(std::string path, std::shared_ptr<void> asset) = 0;
    const std::string& path() const { return path_; }

protected:
    std::string path_;
};

/// A reference to a shared asset (texture, material, sprite, clip…) by its resource path.
template <class T>
class AssetRef final : public AssetRefBase {
public:
    AssetRef() = default;
    explicit AssetRef(std::shared_ptr<T> asset, std::string path = {}) : asset_(std::move(asset)) {
        path_ = std::move(path);
    }

    T* get() const { return asset_.get(); }
    const std::shared_ptr<T>& shared() const { return asset_; }
    T* operator->() const { return asset_.get(); }
    explicit operator bool() const { return asset_ != nullptr; }

    std::type_index assetType() const override { return typeid(T); }
    void assign(std::string path, std::shared_ptr<void> asset) override {
        path_ = std::move(path);
        asset_ = std::static_pointer_cast<T>(std::move(asset));
    }

private:
    std::shared_ptr<T> asset_;
};

}  // namespace qv
