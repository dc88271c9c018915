#pragma once
// A reference to a shared asset (a sound clip, an animation clip, a material). Scenes may leave an
// asset field empty; using an empty one throws MissingReference like an empty Ref does.

#include <memory>
#include <typeinfo>

#include "engine/core/Handle.h"

namespace engine {

template <class T>
class AssetRef {
  public:
    AssetRef() = default;
    explicit AssetRef(const char* label) : label_(label) {}
    AssetRef(std::shared_ptr<T> asset) : asset_(std::move(asset)) {}
    AssetRef(const AssetRef&) = default;
    AssetRef& operator=(const AssetRef& other) {
        asset_ = other.asset_;
        return *this;
    }
    AssetRef& operator=(std::shared_ptr<T> asset) {
        asset_ = std::move(asset);
        return *this;
    }

    T* get() const noexcept { return asset_.get(); }
    const std::shared_ptr<T>& shared() const { return asset_; }
    T* operator->() const {
        if (!asset_) throw MissingReference(label_, typeid(T).name());
        return asset_.get();
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const noexcept { return asset_ != nullptr; }
    const char* label() const { return label_; }
    void SetLabel(const char* label) { label_ = label; }

    friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.asset_ == b.asset_; }

  private:
    std::shared_ptr<T> asset_;
    const char* label_ = nullptr;
};

}  // namespace engine
