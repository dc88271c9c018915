/*
 * Keeps the handle tables behind Ref and words the error for an empty one. A world acquires a
 * table, objects are added and removed through ids of index and generation, and releasing the
 * table empties it before it returns to the pool. The pool is shared by the process and locked;
 * the slots of a table have no lock of their own.
 */
#include "engine/core/Handle.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>

#include "engine/core/Object.h"
#include "engine/core/SlotIndex.h"

namespace engine {

namespace {
std::string Demangle(const char* name) {
    int status = 0;
    // The demangler allocates with malloc, hence free as the deleter; a name it cannot read is
    // used as it is.
    std::unique_ptr<char, void (*)(void*)> text(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(name);
}
}  // namespace

// Only the label's pointer is kept for label(), so its text must outlive the exception; the
// messages hold copies.
MissingReference::MissingReference(const char* label, const char* targetType) : label_(label) {
    message_ = "missing reference";
    if (label && *label) message_ += std::string(" '") + label + "'";
    message_ += " (" + Demangle(targetType) + ")";
    missing_ =
        label && *label ? "field " + std::string(label) + " is empty" : "a reference is empty";
}

MissingReference MissingReference::Absent(std::string what) {
    MissingReference e;
    // Built before the move below empties the text.
    e.message_ = "missing: " + what;
    e.missing_ = std::move(what);
    return e;
}

namespace {
struct TablePool {
    std::mutex mutex;
    // Owns the tables and never shrinks, which keeps old Refs' table pointers valid; idle only
    // borrows from it.
    std::vector<std::unique_ptr<HandleTable>> all;
    std::vector<HandleTable*> idle;
};
TablePool& Tables() {
    static TablePool pool;
    return pool;
}
}  // namespace

HandleTable& HandleTable::Acquire() {
    TablePool& pool = Tables();
    std::lock_guard lock(pool.mutex);
    if (pool.idle.empty()) {
        pool.all.push_back(std::unique_ptr<HandleTable>(new HandleTable));
        return *pool.all.back();
    }
    HandleTable* table = pool.idle.back();
    pool.idle.pop_back();
    return *table;
}

void HandleTable::Release(HandleTable& table) {
    // Needs no lock, as the table is not yet idle and nobody else can acquire it.
    table.Invalidate();
    TablePool& pool = Tables();
    std::lock_guard lock(pool.mutex);
    pool.idle.push_back(&table);
}

void HandleTable::Invalidate() {
    // Empty slots are skipped because they are already free; removing them again would list their
    // index twice.
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].object) Remove({i, slots_[i].generation});
}

HandleTable::Id HandleTable::Add(Object* object) {
    const std::uint32_t index = TakeSlot(slots_, free_);
    Slot& slot = slots_[index];
    slot.object = object;
    // A slot at 0 gives out generation 1, removal moves it to 2 and reuse to 3, so an id with 1 no
    // longer matches. Wrapping skips 0, which a default Id holds.
    if (++slot.generation == 0) slot.generation = 1;
    return {index, slot.generation};
}

void HandleTable::Remove(Id id) {
    // A stale id or a second removal stops here, so it cannot clear the slot's next owner.
    if (id.index >= slots_.size() || slots_[id.index].generation != id.generation) return;
    Slot& slot = slots_[id.index];
    slot.object = nullptr;
    // Moving the generation on here, not on reuse, makes every outstanding Ref read empty at once.
    if (++slot.generation == 0) slot.generation = 1;
    free_.push_back(id.index);
}

HandleTable* HandleTableOf(const Object* object) {
    return object->handleTable();
}
HandleTable::Id HandleIdOf(const Object* object) {
    return object->handleId();
}

}  // namespace engine
