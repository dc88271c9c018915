/*
 * Changes one node of the scene tree and walks the tree by name. Once an object is attached,
 * activation goes through its world and the world hears of new components; before that, only the
 * object's own state changes. Watchers form a list linked through the watchers themselves, which a
 * new layer runs along.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Children and components go first, while this object's handle still reads as live for them.
    children_.clear();
    components_.clear();
}

void GameObject::SetLayer(int layer) {
    const int clamped = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
    // A layer of 40 is stored as 31 and -3 as 0; a value that clamps to the current layer leaves
    // the watchers alone.
    if (clamped == layer_) return;
    layer_ = clamped;
    TellWatchers();
}

// The link lives in the watcher, so it can be in one object's list at a time, and only once.
void GameObject::Watch(ObjectWatcher& watcher) {
    watcher.nextWatcher_ = watchers_;
    watchers_ = &watcher;
}

void GameObject::Unwatch(ObjectWatcher& watcher) {
    // Walks the links rather than the watchers, so the head is unlinked like any other; an unknown
    // watcher changes nothing.
    for (ObjectWatcher** at = &watchers_; *at; at = &(*at)->nextWatcher_) {
        if (*at != &watcher) continue;
        *at = watcher.nextWatcher_;
        watcher.nextWatcher_ = nullptr;
        return;
    }
}

void GameObject::SetActive(bool active) {
    if (attached())
        world().SetObjectActive(*this, active);
    else
        activeSelf_ = active;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    world().Reparent(*this, parent, worldPositionStays);
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    // Starts at the parent, so an object is not its own child.
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    if (attached()) c->AttachTo(world());
    components_.push_back(std::move(component));
    // Told after the push, so the world already finds the component in the list.
    if (attached()) world().OnComponentAdded(*c);
    return c;
}

std::string GameObject::Path() const {
    std::string path = parent_ ? parent_->Path() : std::string();
    return path + "/" + name_;
}

GameObject* GameObject::Find(std::string_view relativePath) const {
    const GameObject* current = this;
    while (!relativePath.empty()) {
        std::size_t slash = relativePath.find('/');
        std::string_view part = relativePath.substr(0, slash);
        relativePath =
            slash == std::string_view::npos ? std::string_view() : relativePath.substr(slash + 1);
        // Skipping empty parts makes "/Leaf" and "Leaf//" mean "Leaf", still relative to this
        // object.
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            current = current->parent_;
            if (!current) return nullptr;
            continue;
        }
        const GameObject* next = nullptr;
        // Among children of the same name the first wins, and a later dead end does not try the
        // others.
        for (const auto& child : current->children_)
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<GameObject*>(current);
}

}  // namespace engine
