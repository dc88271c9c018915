/*
 * Builds a scene in stages that must run in order. The constructor defines the scene's assets,
 * which fields look up as they are read, and queues the root objects. Build then makes objects
 * within a budget, reads their fields and sets references to other objects aside, because their
 * targets may not exist yet. Once Build has returned true, Resolve looks those up and TakeRoots
 * hands the finished tree over. Problems are collected in errors_ instead of stopping the work, so
 * one run reports as many as it can.
 */
#include "engine/scene/SceneBuilder.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

// Serves the reading of a single field and adds that field's place in the content to whatever is
// reported. It refers to the description and the holder, while a deferred reference copies the
// place and texts it needs, because it outlives this reader.
class SceneBuilder::Reader : public FieldReader {
  public:
    Reader(SceneBuilder& builder, GameObject& holder, const FieldDesc& field,
           std::string objectPath, std::string fieldName)
        : builder_(builder),
          holder_(holder),
          field_(field),
          objectPath_(std::move(objectPath)),
          fieldName_(std::move(fieldName)) {}

    void Error(std::string message) override {
        builder_.Error(field_.where, objectPath_, fieldName_, std::move(message));
    }
    void Defer(std::string path, std::function<std::string(GameObject*)> assign) override {
        builder_.deferred_.push_back(
            {&holder_, std::move(path), std::move(assign), field_.where, objectPath_, fieldName_});
    }
    std::shared_ptr<void> FindAsset(std::type_index type, std::string_view name) override {
        std::string error;
        std::shared_ptr<void> asset = builder_.assets_.Find(type, std::string(name), error);
        // A missing asset becomes an error of the field that named it, so Resolve will refuse the
        // scene.
        if (!asset) Error(error);
        return asset;
    }
    const char* Label() const override { return label_; }
    void SetLabel(const char* label) { label_ = label; }

  private:
    SceneBuilder& builder_;
    GameObject& holder_;
    const FieldDesc& field_;
    std::string objectPath_;
    std::string fieldName_;
    const char* label_ = nullptr;
};

SceneBuilder::SceneBuilder(World& world, AssetLibrary& assets,
                           std::shared_ptr<const SceneDesc> desc)
    : world_(world), assets_(assets), desc_(std::move(desc)) {
    // Errors from reading count as the builder's own: Resolve fails on them even if every object
    // can be made.
    errors_ = desc_->errors;
    DefineAssets();
    // pending_ is taken from its back, so pushing in reverse makes the first root first. The
    // pointers stay good because desc_ is held as long as the builder.
    for (auto it = desc_->roots.rbegin(); it != desc_->roots.rend(); ++it)
        pending_.push_back({&*it, nullptr});
}

SceneBuilder::~SceneBuilder() = default;

void SceneBuilder::Error(const SourceRef& at, const std::string& objectPath,
                         const std::string& field, std::string message) {
    errors_.push_back({at.file(), at.line(), objectPath, field, std::move(message)});
}

void SceneBuilder::DefineAssets() {
    std::unordered_map<std::type_index, std::unordered_map<std::string, std::shared_ptr<void>>>
        defined;
    for (const AssetDesc& a : desc_->assets) {
        const AssetLibrary::Kind* kind = assets_.FindKind(a.kind);
        if (!kind) {
            Error(a.where, "", "", "unknown asset kind \"" + a.kind + "\"");
            continue;
        }
        if (!kind->define) {
            Error(a.where, "", "",
                  a.kind + " assets come from files, not from definitions in a scene");
            continue;
        }
        std::string error;
        std::shared_ptr<void> asset = kind->define(a.definition, error);
        if (!asset) {
            Error(a.where, "", a.kind + " " + a.name, error);
            continue;
        }
        // For the same kind and name the last definition that succeeds wins, so a scene can
        // replace one from the shared assets, which come earlier in the list.
        defined[kind->type][a.name] = std::move(asset);
    }
    assets_.SetSceneAssets(std::move(defined));
}

void SceneBuilder::MakeObject(const ObjectDesc& desc, GameObject* parent) {
    std::unique_ptr<GameObject> owned = world_.CreateStaged(desc.name);
    GameObject& o = *owned;
    // The object is attached before its path is asked for, so that the path includes its parents.
    // `o` stays valid after the move, since only ownership changes hands.
    if (parent)
        world_.AttachStaged(*parent, std::move(owned));
    else
        roots_.push_back(std::move(owned));
    o.SetTag(desc.tag);
    o.SetLayer(desc.layer);
    o.SetActive(desc.active);
    o.transform().SetLocalPosition(desc.position);
    o.transform().SetLocalEulerAngles(desc.rotation);
    o.transform().SetLocalScale(desc.scale);
    const std::string path = o.Path();
    if (!desc.id.empty()) {
        // The first object keeps a repeated id; the error makes the scene fail anyway.
        if (!ids_.emplace(desc.id, &o).second)
            Error(desc.where, path, "id",
                  "the id \"" + desc.id + "\" is used by another object too");
    }

    for (const ComponentDesc& cd : desc.components) {
        const ClassInfo* info = TypeRegistry::Get().Find(cd.type);
        if (!info || !info->create) continue;  // Reported while reading.
        Component* c = world_.AddStagedComponent(o, info->create());
        c->SetEnabled(cd.enabled);
        for (const FieldDesc& fd : cd.fields) {
            const FieldInfo* field = info->FindField(fd.name);
            if (!field) continue;
            Reader reader(*this, o, fd, path, cd.type + "." + fd.name);
            reader.SetLabel(field->name);
            field->read(*c, fd.value, reader);
        }
    }
    // Children are made after this object, in file order.
    for (auto it = desc.children.rbegin(); it != desc.children.rend(); ++it)
        pending_.push_back({&*it, &o});
}

bool SceneBuilder::Build(std::size_t budget) {
    while (budget-- > 0 && !pending_.empty()) {
        // Taken off before MakeObject runs, because that pushes children onto the same vector and
        // could move its storage.
        Pending p = pending_.back();
        pending_.pop_back();
        MakeObject(*p.desc, p.parent);
        ++made_;
    }
    return pending_.empty();
}

float SceneBuilder::progress() const {
    // A scene without objects counts as complete, which also avoids dividing by zero.
    return desc_->objectCount == 0
               ? 1.0f
               : static_cast<float>(made_) / static_cast<float>(desc_->objectCount);
}

GameObject* SceneBuilder::ResolvePath(GameObject* holder, const std::string& path) const {
    if (path.empty()) return nullptr;
    if (path[0] == '#') {
        auto it = ids_.find(path.substr(1));
        return it == ids_.end() ? nullptr : it->second;
    }
    // Walk the path a part at a time; null stands for the scene root above the root objects, which
    // a relative path reaches by climbing past a root with "..".
    GameObject* current = path[0] == '/' ? nullptr : holder;
    // From the holder /House/Lamp, "../Door" climbs to House and finds its child Door;
    // "/House/Door" starts among the roots. A path that ends at the scene root itself, such as
    // "/", gives null.
    std::size_t start = path[0] == '/' ? 1 : 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // After the last part, start goes past the end and stops the loop. A trailing or doubled
        // slash yields an empty part, which is skipped.
        start = slash == std::string::npos ? path.size() + 1 : slash + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!current) return nullptr;
            // A root's parent is null, so the next part is looked up among the roots; a second
            // ".." from there fails.
            current = current->parent();
            continue;
        }
        const auto& candidates = current ? current->children() : roots_;
        // Among siblings of the same name the first in order is found; an id can tell them apart.
        auto it = std::find_if(candidates.begin(), candidates.end(),
                               [&](const auto& o) { return o->name() == part; });
        if (it == candidates.end()) return nullptr;
        current = it->get();
    }
    return current;
}

bool SceneBuilder::Resolve() {
    for (Deferred& d : deferred_) {
        GameObject* target = ResolvePath(d.holder, d.path);
        if (!target) {
            Error(d.where, d.objectPath, d.field,
                  "no object \"" + d.path +
                      "\" (paths start at the scene root with /, or are relative to " +
                      d.objectPath + ", or name an object by #id)");
            continue;
        }
        // The assigning function returns what is wrong with the target, or an empty text when it
        // fits.
        std::string error = d.assign(target);
        if (!error.empty()) Error(d.where, d.objectPath, d.field, error);
    }
    // Drops the stored functions and holder pointers, which are of no use once resolved.
    deferred_.clear();
    return errors_.empty();
}

std::vector<std::unique_ptr<GameObject>> SceneBuilder::TakeRoots() {
    return std::move(roots_);
}

}  // namespace engine
