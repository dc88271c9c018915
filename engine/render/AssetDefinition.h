#pragma once
// Reads the fields of a render asset's definition (a material, a model) through the codecs scene
// fields use, so colours, vectors and enumerations are written the same way everywhere. The
// first problem is kept, prefixed with where it is ("parts[2].scale").

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "engine/core/TypeRegistry.h"

namespace engine {

class AssetDefinitionReader : public FieldReader {
  public:
    explicit AssetDefinitionReader(std::string& error) : error_(error) {}

    // Where the next field read is, as its message will name it.
    void At(std::string where) { where_ = std::move(where); }

    void Error(std::string message) override {
        if (error_.empty()) error_ = where_.empty() ? message : where_ + ": " + message;
    }
    void Defer(std::string, std::function<std::string(GameObject*)>) override {
        Error("an asset cannot refer to objects");
    }
    std::shared_ptr<void> FindAsset(std::type_index, std::string_view) override {
        Error("an asset cannot refer to other assets");
        return nullptr;
    }
    const char* Label() const override { return where_.c_str(); }
    bool failed() const { return !error_.empty(); }

  private:
    std::string& error_;
    std::string where_;
};

}  // namespace engine
