#pragma once
// Handles to GPU-side resources (meshes, materials, textures). A handle is a slot index plus the
// generation the slot had when the resource was made, so a handle kept after its resource was
// destroyed finds nothing instead of a newer resource that reused the slot.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace engine::gl {

template <class Tag>
struct ResourceHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is never live: a default handle is empty

    bool valid() const { return generation != 0; }
    friend bool operator==(ResourceHandle, ResourceHandle) = default;
};

using MeshHandle = ResourceHandle<struct MeshTag>;
using MaterialHandle = ResourceHandle<struct MaterialTag>;
using TextureHandle = ResourceHandle<struct TextureTag>;

// Slots of T addressed by ResourceHandle<Tag>; freed slots are reused with a new generation.
template <class T, class Tag>
class ResourcePool {
  public:
    using Handle = ResourceHandle<Tag>;

    Handle Add(T value) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& slot = slots_[index];
        slot.value = std::move(value);
        return {index, slot.generation};
    }

    // Returns the removed value so the caller can release what it owns.
    std::optional<T> Remove(Handle handle) {
        T* value = Find(handle);
        if (!value) return std::nullopt;
        Slot& slot = slots_[handle.index];
        std::optional<T> removed = std::move(slot.value);
        slot.value.reset();
        // Generation 0 means empty, so wrapping skips it.
        slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
        free_.push_back(handle.index);
        return removed;
    }

    T* Find(Handle handle) {
        if (handle.index >= slots_.size()) return nullptr;
        Slot& slot = slots_[handle.index];
        if (slot.generation != handle.generation || !slot.value) return nullptr;
        return &*slot.value;
    }
    const T* Find(Handle handle) const { return const_cast<ResourcePool*>(this)->Find(handle); }

    template <class F>
    void ForEach(F&& f) {
        for (Slot& slot : slots_)
            if (slot.value) f(*slot.value);
    }

  private:
    struct Slot {
        std::optional<T> value;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

}  // namespace engine::gl
