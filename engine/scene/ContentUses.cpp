/*
 * Walks a scene description without building the scene, carrying each object's path and
 * switched-on state down the tree, and matches its components against what their classes
 * registered. Collecting terms may create a throwaway component, to read a set field into it or to
 * ask for the default. The tag check gathers seekers and carriers over the whole scene before it
 * compares them, since the object carrying a tag may come after the one that looks for it.
 */
#include "engine/scene/ContentUses.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include <fmt/format.h>

#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

// How an object sits in the scene as it loads.
struct Placement {
    std::string path;
    // Switched on, with every parent.
    bool active = true;
    // The innermost object written in the scene's own file: the line to look at for an object
    // that a prefab brought in.
    const SourceRef* placedAt = nullptr;
};

void Walk(const SceneDesc& scene,
          const std::function<void(const ObjectDesc&, const Placement&)>& visit) {
    std::function<void(const ObjectDesc&, const Placement&, const JsonDocument*)> walk =
        [&](const ObjectDesc& o, const Placement& parent, const JsonDocument* sceneFile) {
            // One parent switched off makes everything below it inactive. Documents are compared
            // by identity: an object from a prefab's file has another document than the scene's
            // and so keeps its parent's placedAt, while a child added in the scene's file under a
            // prefab instance gets its own.
            Placement here{parent.path + "/" + o.name, parent.active && o.active,
                           o.where.doc.get() == sceneFile ? &o.where : parent.placedAt};
            visit(o, here);
            for (const ObjectDesc& child : o.children) walk(child, here, sceneFile);
        };
    // A root's `where` is in the file that lists it, even for a prefab instance, so its document
    // stands for the scene's file. Starting from &root.where also means placedAt is never null in
    // a visit. It points into the scene, which must outlive the placements.
    for (const ObjectDesc& root : scene.roots)
        walk(root, {"", true, &root.where}, root.where.doc.get());
}

std::string Place(const SourceRef& at) {
    const int line = at.line();
    return line > 0 ? fmt::format("{}:{}", at.file(), line) : at.file();
}

std::string Where(const SourceRef& at, const Placement& placement, const std::string& field) {
    std::string where = fmt::format("{}: {}: {}", Place(at), placement.path, field);
    // A value from a prefab's file gets the scene's line as well, as in "door.json:7: /House/Door:
    // Doors.itemName (placed at Episode_1.json:40)".
    if (placement.placedAt && at.file() != placement.placedAt->file())
        where += " (placed at " + Place(*placement.placedAt) + ")";
    return where;
}

// Reads one field into a component made only to be asked for its term; what is wrong with the
// value is the scene reader's to report.
class TermFieldReader : public FieldReader {
  public:
    void Error(std::string) override { failed = true; }
    // References are dropped: there are no objects here to resolve them against.
    void Defer(std::string, std::function<std::string(GameObject*)>) override {}
    std::shared_ptr<void> FindAsset(std::type_index, std::string_view) override { return {}; }
    const char* Label() const override { return ""; }

    bool failed = false;
};

const FieldDesc* SetField(const ComponentDesc& component, std::string_view name) {
    auto it = std::find_if(component.fields.begin(), component.fields.end(),
                           [&](const FieldDesc& f) { return f.name == name; });
    return it == component.fields.end() ? nullptr : &*it;
}

}  // namespace

std::vector<TermUse> TermsUsedBy(const SceneDesc& scene) {
    std::vector<TermUse> uses;
    Walk(scene, [&](const ObjectDesc& o, const Placement& placement) {
        for (const ComponentDesc& component : o.components) {
            const ClassInfo* info = TypeRegistry::Get().Find(component.type);
            if (!info || !info->create) continue;  // The scene reader reports these.
            // Made only when the class has term fields, so that defaults come from the class.
            std::unique_ptr<Component> made;
            // Base classes' fields count too. A field is taken only if FindField picks this very
            // entry for its name, so a name declared at several levels is not read twice.
            for (const ClassInfo* c = info; c; c = c->base) {
                for (const FieldInfo& field : c->fields) {
                    if (!field.term || info->FindField(field.name) != &field) continue;
                    if (!made) made = info->create();
                    const std::string label = component.type + "." + field.name;
                    std::string where;
                    if (const FieldDesc* set = SetField(component, field.name)) {
                        TermFieldReader reader;
                        field.read(*made, set->value, reader);
                        // A value that could not be read would leave the component holding
                        // something the scene never asked for, so its term is not counted.
                        if (reader.failed) continue;
                        where = Where(set->where, placement, label);
                    } else {
                        where = Where(component.where, placement, label + " (its default)");
                    }
                    std::string term = field.term(*made);
                    if (!term.empty()) uses.push_back({std::move(term), std::move(where)});
                }
            }
        }
    });
    return uses;
}

std::vector<TermUse> TermsUsedByCode() {
    std::vector<TermUse> uses;
    for (const ClassInfo* info : TypeRegistry::Get().Classes())
        for (const std::string& term : info->usedTerms)
            uses.push_back({term, "the code of " + info->name});
    return uses;
}

std::vector<ContentError> CheckTagSearches(const SceneDesc& scene) {
    struct Seeker {
        std::string className;
        Placement placement;
    };
    std::map<std::string, std::vector<Seeker>> seekers;
    std::set<std::string, std::less<>> carriedOn;
    std::map<std::string, std::string, std::less<>> carriedOff;  // Tag to the first such object.
    Walk(scene, [&](const ObjectDesc& o, const Placement& placement) {
        // The same tag may land in both collections. One active carrier is enough to settle it,
        // and emplace keeps the first inactive one for the message.
        if (placement.active)
            carriedOn.insert(o.tag);
        else
            carriedOff.emplace(o.tag, placement.path);
        for (const ComponentDesc& component : o.components) {
            const ClassInfo* info = TypeRegistry::Get().Find(component.type);
            for (const ClassInfo* c = info; c; c = c->base) {
                for (const TagSearch& search : c->tagSearches) {
                    if (search.unlessField) {
                        // A search can name a field that makes it needless, such as a direct
                        // reference. A JSON null in that field counts as unset, so the search
                        // still stands.
                        const FieldDesc* set = SetField(component, search.unlessField);
                        if (set && !set->value.is_null()) continue;
                    }
                    // Seekers that are switched off are recorded too; whether they matter depends
                    // on the carriers, known only after the walk.
                    seekers[search.tag].push_back({component.type, placement});
                }
            }
        }
    });

    std::vector<ContentError> problems;
    for (auto& [tag, list] : seekers) {
        if (carriedOn.contains(tag)) continue;
        auto off = carriedOff.find(tag);
        // Inactive seekers are let off only when an inactive carrier exists. If no object has the
        // tag at all, switching things on cannot help, and they stay in the list.
        if (off != carriedOff.end()) {
            // A seeker that is itself switched off looks when it is switched on, and by then the
            // tagged object may be on too.
            std::erase_if(list, [](const Seeker& s) { return !s.placement.active; });
            if (list.empty()) continue;
        }
        // The list cannot be empty here: an entry is made together with its first seeker, and a
        // list emptied above was skipped.
        const Seeker& first = list.front();
        std::string others;
        if (list.size() > 1) {
            // Names up to three seekers after the first. With six in all, the message names the
            // first, then three others, then "and 2 more".
            const std::size_t shown = std::min<std::size_t>(list.size() - 1, 3);
            for (std::size_t i = 1; i <= shown; ++i)
                others += fmt::format("{}{} on {}", i == 1 ? " (" : ", ", list[i].className,
                                      list[i].placement.path);
            if (list.size() - 1 > shown)
                others += fmt::format(" and {} more", list.size() - 1 - shown);
            others += " look for it too)";
        }
        const std::string lack =
            off == carriedOff.end()
                ? fmt::format("the scene {} has none", scene.name)
                : fmt::format(
                      "in the scene {} the one there, {}, is switched off as the scene "
                      "loads",
                      scene.name, off->second);
        // Points at the scene's own line, even when the seeker came from a prefab, because the
        // missing tag is the scene's to supply.
        const SourceRef& at = *first.placement.placedAt;
        problems.push_back({at.file(), at.line(), first.placement.path, "",
                            fmt::format("{} looks for the object tagged \"{}\" when it starts, but "
                                        "{}: tag the object it needs \"{}\" and leave it "
                                        "switched on{}",
                                        first.className, tag, lack, tag, others)});
    }
    return problems;
}

}  // namespace engine
