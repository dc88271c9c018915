#pragma once
// A node of the scene tree: name, tag, layer, active switch, transform, components, children.
// A game object owns its components and its children; the scene owns the roots. Activation,
// destruction and the life calls of components are driven by the world (World.h).

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeKey.h"

namespace engine {

class Component;
template <class C, class... Args>
std::unique_ptr<C> MakeComponent(Args&&... args);  // Component.h

// Something that mirrors an object elsewhere (a physics body) and is told whenever the object's
// place in the world changes (its transform or one above it) or its layer does, so that it need
// not look every step. A watcher stops watching before it goes.
class ObjectWatcher {
  public:
    virtual void ObjectChanged() = 0;

  protected:
    ~ObjectWatcher() = default;

  private:
    friend class GameObject;
    ObjectWatcher* nextWatcher_ = nullptr;
};

class GameObject final : public Object {
  public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    void Watch(ObjectWatcher& watcher);
    void Unwatch(ObjectWatcher& watcher);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Re-parents this object (nullptr: to the scene root). With worldPositionStays the object keeps
    // its place, orientation and size in the world; otherwise its local values are kept.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    bool IsChildOf(const GameObject& ancestor) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponent(MakeComponent<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // This object first, then its subtree depth-first.
    template <class T>
    T* GetComponentInChildren() const {
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>()) return t;
        return nullptr;
    }

    // "/House/Kitchen/Door" for a root "House"; used in messages and by scene references.
    std::string Path() const;
    // A path relative to this object: "Leaf", "Leaf/Handle", "../Frame", "." for itself.
    GameObject* Find(std::string_view relativePath) const;

    bool destroyPending() const { return destroyPending_; }

    // The component as a T, or null. A final class, that nothing derives from, is told by one
    // comparison of class keys (a component made elsewhere than MakeComponent, of type
    // identities), and a base that marks its kind (Component::MarkKind) by its mark, instead of
    // a walk of the class tree: the interface and the renderers look up their parts by the
    // thousand each frame.
    template <class T, class C>
    static T* As(C* c) {
        if constexpr (std::is_final_v<T>) {
            if (c->typeKey_) return c->typeKey_ == &kTypeKey<T> ? static_cast<T*>(c) : nullptr;
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        } else if constexpr (requires { typename T::Kind; }) {
            if constexpr (std::is_same_v<typename T::Kind, T>)
                return c->kindKey_ == &kTypeKey<T> ? static_cast<T*>(c) : nullptr;
            else
                return dynamic_cast<T*>(c);
        } else {
            return dynamic_cast<T*>(c);
        }
    }

  private:
    friend class World;
    friend class Transform;

    void TellWatchers() {
        for (ObjectWatcher* w = watchers_; w; w = w->nextWatcher_) w->ObjectChanged();
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool inScene_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    ObjectWatcher* watchers_ = nullptr;
};

}  // namespace engine
