#pragma once
// Generation-checked handles. Every reference that a scene sets or code keeps across frames is a
// Ref<T>: an index into the world's handle table plus the generation the slot had when the
// reference was taken. When the target is destroyed its slot's generation moves on, so the Ref
// reads as empty instead of dangling. Using an empty Ref throws MissingReference, which the engine
// catches at every call boundary and turns into one debug line: a missing reference ends the step
// that uses it, never the game.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

class MissingReference : public std::exception {
  public:
    // An empty reference: `label` names the field or variable (null when it carries none),
    // `targetType` is what it points at.
    MissingReference(const char* label, const char* targetType);
    // Something required that is not there, in words ("no ClipPlayer on /Door/Leaf").
    static MissingReference Absent(std::string what);

    const char* what() const noexcept override { return message_.c_str(); }
    // The name of the field or variable that was empty, or "" when it carries none.
    std::string_view label() const { return label_ ? label_ : ""; }
    // What the one-line log says was missing: "field lamp is empty", "no Light on /Lamp".
    const std::string& missing() const { return missing_; }

  private:
    MissingReference() = default;
    const char* label_ = nullptr;
    std::string message_;
    std::string missing_;
};

// A world's table of handles. Tables outlive their worlds: a world takes one from a process-wide
// pool and gives it back when it goes, with every slot's generation moved on, so a Ref kept past
// its world (in a class-wide cache, say) reads empty instead of reaching freed memory. A table
// taken again by a later world keeps counting generations from there, so the old Refs stay empty.
class HandleTable {
  public:
    static HandleTable& Acquire();
    static void Release(HandleTable& table);

    struct Id {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;  // 0 is never a live generation
        friend bool operator==(Id, Id) = default;
    };

    Id Add(Object* object);
    void Remove(Id id);
    Object* Get(Id id) const noexcept {
        if (id.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    std::size_t LiveCount() const { return slots_.size() - free_.size(); }

  private:
    HandleTable() = default;
    // Empties every slot; all outstanding Refs read empty afterwards.
    void Invalidate();

    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

// The parts of Object a Ref needs, without pulling Object.h (and with it the world) into every
// header that merely holds a reference.
HandleTable* HandleTableOf(const Object* object);
HandleTable::Id HandleIdOf(const Object* object);

template <class T>
class Ref {
  public:
    Ref() = default;
    // A label names the field in the debug line written when the reference is found empty.
    explicit Ref(const char* label) : label_(label) {}
    Ref(std::nullptr_t) {}
    Ref(T* object) { Assign(object); }
    Ref(const Ref& other) = default;
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Assign(other.get());
    }

    // Assignment takes the target only: a field keeps its own label whatever is put into it.
    Ref& operator=(const Ref& other) {
        table_ = other.table_;
        id_ = other.id_;
        return *this;
    }
    Ref& operator=(T* object) {
        Assign(object);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    T* get() const noexcept {
        if (!table_) return nullptr;
        return static_cast<T*>(table_->Get(id_));
    }
    T* operator->() const {
        T* p = get();
        if (!p) throw MissingReference(label_, TypeName());
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const noexcept { return get() != nullptr; }

    void Reset() {
        table_ = nullptr;
        id_ = {};
    }
    const char* label() const { return label_; }
    void SetLabel(const char* label) { label_ = label; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    static const char* TypeName() { return typeid(T).name(); }
    void Assign(T* object) {
        if (object) {
            table_ = HandleTableOf(object);
            id_ = HandleIdOf(object);
        } else {
            Reset();
        }
    }

    HandleTable* table_ = nullptr;
    HandleTable::Id id_{};
    const char* label_ = nullptr;
};

}  // namespace engine
