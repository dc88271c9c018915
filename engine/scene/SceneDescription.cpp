/*
 * Reads a scene or a lone prefab from its JSON files into a plain description, with prefabs
 * expanded in place and problems gathered in the description's errors. Shared assets are read
 * first, then the scene's own, then those of each prefab when it is first used; that order decides
 * which definition of a name comes last. ReadObject recurses through children and prefabs, laying
 * an instance's keys and "set" overrides over the prefab's content. Field values are kept as JSON:
 * only their names are checked here, against the type registry, which must therefore hold the
 * component classes beforehand.
 */
#include "engine/scene/SceneDescription.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "engine/core/JsonText.h"
#include "engine/core/QuotedText.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

std::string ContentError::ToString() const {
    std::string s = file;
    if (line > 0) s += ":" + std::to_string(line);
    s += ": ";
    if (!objectPath.empty()) s += objectPath + ": ";
    if (!field.empty()) s += field + ": ";
    return s + message;
}

namespace {

// Counts prefabs opened inside one another, apart from the depth of objects below.
constexpr int kMaxPrefabDepth = 16;
// Objects in objects, prefabs' contents included: far beyond any level, and shallow enough that
// everything walking the tree keeps to a small stack.
constexpr int kMaxObjectDepth = 64;

// Serves two purposes: a key of an object that is not here is reported as unknown, and a key in a
// "set" override that is not here is taken for a component's class. A new key also needs its
// reading in ReadObjectKeys, or it would be accepted and ignored.
const char* const kObjectKeys[] = {"name",       "tag",      "layer",    "active",
                                   "id",         "position", "rotation", "scale",
                                   "components", "children", "prefab",   "set"};

// Scene and prefab names are file names: nothing may reach outside their folder or hide there.
bool IsFileName(const std::string& name) {
    // Refusing a leading dot covers "..", and both kinds of slash are refused on every platform.
    // The limit of 100 counts bytes, not characters.
    return !name.empty() && name.size() <= 100 && name[0] != '.' &&
           name.find_first_of("/\\") == std::string::npos && !HasControls(name);
}

bool IsObjectKey(const std::string& key) {
    return std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) != std::end(kObjectKeys);
}

// Escapes the key just as JsonDocument did when it recorded the lines, so the pointer finds its
// line. It matters most for "set", whose keys may be paths: "Frame/Handle" becomes
// "/set/Frame~1Handle".
std::string Child(const std::string& pointer, const std::string& key) {
    return pointer + "/" + JsonPointerEscape(key);
}
std::string Child(const std::string& pointer, std::size_t index) {
    return pointer + "/" + std::to_string(index);
}

// Fills one SceneDesc, which must outlive it. The state it keeps between calls is the prefabs
// already read and the current depth of objects.
class Reader {
  public:
    Reader(std::filesystem::path root, SceneDesc& out) : root_(std::move(root)), out_(out) {}

    // content/assets.json: definitions every scene and prefab may use (materials, door clips),
    // so that each is written once.
    void ReadSharedAssets() {
        std::filesystem::path path = root_ / "assets.json";
        std::error_code missing;
        // The file is optional. The error_code form does not throw, and a failure to look counts
        // as no file.
        if (!std::filesystem::exists(path, missing)) return;
        auto doc = std::make_shared<JsonDocument>();
        std::string error;
        int line = 0;
        if (!ReadJsonDocument(path.string(), *doc, error, line)) {
            out_.errors.push_back({path.string(), line, "", "", error});
            return;
        }
        // The whole file is the map of kinds, so its pointer is the empty one of the root; in a
        // scene the map sits under "/assets".
        ReadAssets(doc->root, {doc, ""});
    }

    // Makes a document in memory that holds just {"prefab": name} and reads it as if it were a
    // scene's object, so a lone prefab passes the same checks as a placed one. It carries the
    // prefab's file name but no lines, so an error located in it gives the file alone.
    void ReadPrefabInstance(const std::string& prefab) {
        auto doc = std::make_shared<JsonDocument>();
        doc->file = (root_ / "prefabs" / (prefab + ".json")).string();
        doc->root = nlohmann::json{{"prefab", prefab}};
        ObjectDesc o;
        std::vector<std::string> prefabs;
        if (ReadObject(doc->root, {doc, ""}, "", o, prefabs)) out_.roots.push_back(std::move(o));
        CountObjects();
    }

    void ReadSceneFile(const std::string& name) {
        // The name is checked before it becomes part of a path.
        if (!IsFileName(name)) {
            out_.errors.push_back({(root_ / "scenes").string(), 0, "", "",
                                   "there is no scene " + Quoted(name) +
                                       "; a scene is named as its file there, without .json "
                                       "(menu, Episode_1, Episode_2)"});
            return;
        }
        auto doc = std::make_shared<JsonDocument>();
        std::string error;
        int line = 0;
        std::filesystem::path path = root_ / "scenes" / (name + ".json");
        if (!ReadJsonDocument(path.string(), *doc, error, line)) {
            out_.errors.push_back({path.string(), line, "", "", error});
            return;
        }
        SourceRef at{doc, ""};
        const nlohmann::json& root = doc->root;
        if (!root.is_object())
            return Error(at, "", "", "a scene file holds an object with \"objects\"");
        for (const auto& [key, value] : root.items()) {
            // An unknown key is reported and reading goes on, so that one run shows as many
            // problems as possible.
            if (key != "objects" && key != "assets")
                Error({doc, Child("", key)}, "", "",
                      "unknown key \"" + key + "\"; a scene has \"assets\" and \"objects\"");
        }
        // Read before the objects, because reading those appends the assets of the prefabs they
        // use.
        if (root.contains("assets")) ReadAssets(root["assets"], {doc, "/assets"});
        if (!root.contains("objects") || !root["objects"].is_array())
            return Error(at, "", "", "a scene needs an \"objects\" list");
        const nlohmann::json& objects = root["objects"];
        for (std::size_t i = 0; i < objects.size(); ++i) {
            ObjectDesc o;
            // Each root starts with an empty chain of prefabs; using one prefab for two roots is
            // not nesting. A root that cannot be read is left out and the rest are still read.
            std::vector<std::string> prefabs;
            if (ReadObject(objects[i], {doc, Child("/objects", i)}, "", o, prefabs))
                out_.roots.push_back(std::move(o));
        }
        CountObjects();
    }

  private:
    void Error(const SourceRef& at, const std::string& objectPath, const std::string& field,
               std::string message) {
        out_.errors.push_back({at.file(), at.line(), objectPath, field, std::move(message)});
    }

    // Counts each object with all its descendants once the tree is complete, prefabs' contents
    // included. SceneBuilder divides by this number for its progress.
    void CountObjects() {
        std::function<std::size_t(const ObjectDesc&)> count = [&](const ObjectDesc& o) {
            std::size_t n = 1;
            for (const auto& c : o.children) n += count(c);
            return n;
        };
        out_.objectCount = 0;
        for (const auto& r : out_.roots) out_.objectCount += count(r);
    }

    void ReadAssets(const nlohmann::json& assets, const SourceRef& at) {
        if (!assets.is_object())
            return Error(at, "", "", "\"assets\" holds kinds, each holding named definitions");
        for (const auto& [kind, defs] : assets.items()) {
            SourceRef kindAt{at.doc, Child(at.pointer, kind)};
            if (!defs.is_object()) {
                Error(kindAt, "", "",
                      "assets of kind " + kind + " are given as {name: definition}");
                continue;
            }
            // Definitions are stored as they stand; whether the kind exists and the definition is
            // good is found when the scene is built.
            for (const auto& [name, def] : defs.items())
                out_.assets.push_back({kind, name, def, {at.doc, Child(kindAt.pointer, name)}});
        }
    }

    // Reads each prefab file at most once and shares the document among its uses. Failures are
    // remembered as null, so a broken prefab placed twenty times is reported once, at its first
    // use, and the later uses are dropped without a message of their own.
    std::shared_ptr<const JsonDocument> Prefab(const std::string& name, const SourceRef& at,
                                               const std::string& path) {
        if (auto it = prefabs_.find(name); it != prefabs_.end()) return it->second;
        if (!IsFileName(name)) {
            Error(at, path, "",
                  "no prefab " + Quoted(name) + "; a prefab is named as its file in " +
                      (root_ / "prefabs").string() + ", without .json");
            prefabs_[name] = nullptr;
            return nullptr;
        }
        std::filesystem::path file = root_ / "prefabs" / (name + ".json");
        std::error_code missing;
        if (!std::filesystem::exists(file, missing)) {
            Error(at, path, "", "no prefab \"" + name + "\" (looked for " + file.string() + ")");
            prefabs_[name] = nullptr;
            return nullptr;
        }
        auto doc = std::make_shared<JsonDocument>();
        std::string error;
        int line = 0;
        if (!ReadJsonDocument(file.string(), *doc, error, line)) {
            out_.errors.push_back({file.string(), line, "", "", error});
            prefabs_[name] = nullptr;
            return nullptr;
        }
        if (!doc->root.is_object() || !doc->root.contains("object")) {
            Error({doc, ""}, "", "",
                  "a prefab file holds {\"object\": {...}} and optional \"assets\"");
            prefabs_[name] = nullptr;
            return nullptr;
        }
        // Reached just on the first use, so the prefab's assets enter the list once however often
        // it is placed.
        if (doc->root.contains("assets")) ReadAssets(doc->root["assets"], {doc, "/assets"});
        prefabs_[name] = doc;
        return doc;
    }

    // Writes `out` only on success, so after an error the object keeps its default or the prefab's
    // value. With allowScalar one number fills all three axes: a scale of 2 becomes (2, 2, 2).
    bool ReadVec3(const nlohmann::json& j, const SourceRef& at, const std::string& path,
                  const char* key, glm::vec3& out, bool allowScalar) {
        auto range = [&] {
            Error(at, path, key, "expected numbers from -3.4e38 to 3.4e38, got " + j.dump());
            return false;
        };
        float v[3];
        if (allowScalar && j.is_number()) {
            if (!JsonAsFloat(j, v[0])) return range();
            out = glm::vec3(v[0]);
            return true;
        }
        // The kinds are checked before any conversion, so that a wrong shape and a number too
        // large for a float get different messages.
        if (j.is_array() && j.size() == 3 &&
            std::all_of(j.begin(), j.end(), [](const auto& n) { return n.is_number(); })) {
            if (!JsonAsFloat(j[0], v[0]) || !JsonAsFloat(j[1], v[1]) || !JsonAsFloat(j[2], v[2]))
                return range();
            out = {v[0], v[1], v[2]};
            return true;
        }
        Error(at, path, key,
              std::string("expected [x, y, z]") + (allowScalar ? " or one number" : "") + ", got " +
                  JsonKindName(j));
        return false;
    }

    // Reads the keys that every object may carry (for a prefab instance: its overrides).
    void ReadObjectKeys(const nlohmann::json& j, const SourceRef& at, const std::string& path,
                        ObjectDesc& o) {
        // Touches just the keys that are present, which is what lets a prefab instance override
        // some values and keep the others. A bad value is reported and leaves the old one. Keys
        // not handled here pass without a word, because the callers deal with them.
        for (const auto& [key, value] : j.items()) {
            SourceRef keyAt{at.doc, Child(at.pointer, key)};
            if (key == "name") {
                if (value.is_string())
                    o.name = value.get<std::string>();
                else
                    Error(keyAt, path, "name", "expected a text");
            } else if (key == "tag") {
                if (value.is_string())
                    o.tag = value.get<std::string>();
                else
                    Error(keyAt, path, "tag", "expected a text");
            } else if (key == "id") {
                if (value.is_string())
                    o.id = value.get<std::string>();
                else
                    Error(keyAt, path, "id", "expected a text");
            } else if (key == "layer") {
                // The value goes to a local first, so a number outside 0 to 31 never reaches the
                // object.
                if (int layer = 0; JsonAsInt(value, layer) && layer >= 0 && layer <= 31)
                    o.layer = layer;
                else
                    Error(keyAt, path, "layer", "expected a layer number from 0 to 31");
            } else if (key == "active") {
                if (value.is_boolean())
                    o.active = value.get<bool>();
                else
                    Error(keyAt, path, "active", "expected true or false");
            } else if (key == "position") {
                ReadVec3(value, keyAt, path, "position", o.position, false);
            } else if (key == "rotation") {
                ReadVec3(value, keyAt, path, "rotation", o.rotation, false);
            } else if (key == "scale") {
                ReadVec3(value, keyAt, path, "scale", o.scale, true);
            }
        }
    }

    // Expects `o` fresh, with its defaults. Returns false when the object has to be dropped with
    // everything below it: it is no JSON object, nests too deep, or its prefab cannot be used.
    // Lesser problems are reported and the object is kept, so that its components and children are
    // checked too.
    bool ReadObject(const nlohmann::json& j, const SourceRef& at, const std::string& parentPath,
                    ObjectDesc& o, std::vector<std::string>& prefabStack) {
        if (!j.is_object()) {
            Error(at, parentPath, "", "expected an object, got " + JsonKindName(j));
            return false;
        }
        // The path is for messages and for the paths of children; an object without a name text
        // shows there as "(unnamed)".
        std::string path =
            parentPath + "/" +
            (j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>()
                                                         : std::string("(unnamed)"));
        // A root is at depth 0, so 64 levels are allowed and the 65th is refused. This check comes
        // before any recursion from the object.
        if (objectDepth_ >= kMaxObjectDepth) {
            Error(at, parentPath, "",
                  "objects nest more than " + std::to_string(kMaxObjectDepth) +
                      " deep here, prefabs' objects included; no level needs that many");
            return false;
        }
        for (const auto& [key, value] : j.items()) {
            if (!IsObjectKey(key))
                Error({at.doc, Child(at.pointer, key)}, path, "",
                      "unknown key \"" + key +
                          "\"; objects take name, tag, layer, active, id, position, rotation, "
                          "scale, components, children, and for prefab instances prefab and set");
        }

        if (j.contains("prefab")) {
            const nlohmann::json& p = j["prefab"];
            if (!p.is_string()) {
                Error({at.doc, Child(at.pointer, "prefab")}, path, "prefab",
                      "expected the name of a prefab");
                return false;
            }
            std::string name = p.get<std::string>();
            // Spells out how the prefabs led here: with A and B open and A named again, it gives
            // "A → B → A".
            auto chain = [&] {
                std::string text;
                for (const std::string& outer : prefabStack) text += outer + " → ";
                return text + name;
            };
            // Tested before the depth limit, so that a loop is named as one at its first repeat
            // and not as too much nesting.
            if (std::find(prefabStack.begin(), prefabStack.end(), name) != prefabStack.end()) {
                Error(at, path, "prefab",
                      "prefab \"" + name + "\" contains itself (" + chain() + ")");
                return false;
            }
            // With 16 prefabs already open, the seventeenth is refused.
            if (prefabStack.size() >= kMaxPrefabDepth) {
                Error(at, path, "prefab",
                      "prefabs nest more than " + std::to_string(kMaxPrefabDepth) + " deep here (" +
                          chain() + "); use fewer prefabs inside prefabs");
                return false;
            }
            auto doc = Prefab(name, {at.doc, Child(at.pointer, "prefab")}, path);
            if (!doc) return false;
            // The chain holds the prefabs open around the current object. It is popped even when
            // reading failed, so a sibling may use the same prefab without seeming to contain
            // itself.
            prefabStack.push_back(name);
            // Gets parentPath, not path, because the prefab's object takes the place of the
            // instance and does not sit below it.
            bool ok = ReadObject(doc->root["object"], {doc, "/object"}, parentPath, o, prefabStack);
            prefabStack.pop_back();
            if (!ok) return false;
            // Applied after the prefab's own content so that the instance's values win. "set"
            // follows, so an override of "." wins over the same key written on the instance.
            ReadObjectKeys(j, at, path, o);
            if (j.contains("set"))
                ApplyOverrides(j["set"], {at.doc, Child(at.pointer, "set")}, path, o);
        } else {
            // Just a plain object must bring a name; an instance may keep the one its prefab
            // gives.
            if (!j.contains("name") || !j["name"].is_string())
                Error(at, path, "name", "every object needs a name");
            ReadObjectKeys(j, at, path, o);
            if (j.contains("set"))
                Error({at.doc, Child(at.pointer, "set")}, path, "set",
                      "only prefab instances take \"set\"");
        }
        // For an instance this replaces the place in the prefab's file that the inner call stored.
        // ContentUses relies on it to tell which line of the scene brought a prefab in.
        o.where = at;

        // An instance's components and children are added after those of its prefab, never in
        // their stead. As "set" has been applied by now, it does not reach them.
        if (j.contains("components")) {
            const nlohmann::json& list = j["components"];
            SourceRef listAt{at.doc, Child(at.pointer, "components")};
            if (!list.is_array()) {
                Error(listAt, path, "components", "expected a list of components");
            } else {
                for (std::size_t i = 0; i < list.size(); ++i) {
                    ComponentDesc c;
                    if (ReadComponent(list[i], {at.doc, Child(listAt.pointer, i)}, path, c))
                        o.components.push_back(std::move(c));
                }
            }
        }
        if (j.contains("children")) {
            const nlohmann::json& list = j["children"];
            SourceRef listAt{at.doc, Child(at.pointer, "children")};
            if (!list.is_array()) {
                Error(listAt, path, "children", "expected a list of objects");
            } else {
                // Raised for children alone, since a prefab's object stands at its instance's own
                // level. No return leaves the loop, so the count comes back down each time.
                ++objectDepth_;
                for (std::size_t i = 0; i < list.size(); ++i) {
                    ObjectDesc child;
                    if (ReadObject(list[i], {at.doc, Child(listAt.pointer, i)}, path, child,
                                   prefabStack))
                        o.children.push_back(std::move(child));
                }
                --objectDepth_;
            }
        }
        return true;
    }

    // Checks the name against the class and its bases but not the value, which SceneBuilder reads
    // later. A list that starts without repeats keeps at most one entry per name.
    bool ReadField(const ClassInfo& info, const std::string& key, const nlohmann::json& value,
                   const SourceRef& at, const std::string& path, std::vector<FieldDesc>& fields) {
        if (!info.FindField(key)) {
            std::string known;
            // Gathers the fields of the class, then those of its bases, so that the message shows
            // what could have been meant.
            for (const ClassInfo* c = &info; c; c = c->base)
                for (const auto& f : c->fields)
                    known += std::string(known.empty() ? "" : ", ") + f.name;
            Error(at, path, info.name + "." + key,
                  info.name + " has no field \"" + key + "\"" +
                      (known.empty() ? "" : "; its fields are " + known));
            return false;
        }
        auto it = std::find_if(fields.begin(), fields.end(),
                               [&](const FieldDesc& f) { return f.name == key; });
        // An override takes over the entry with its location. If a prefab sets a field to 2 and
        // the instance sets it to 3, one entry stays, with 3 and the instance's line, so a later
        // error about the value points at the file that wrote it.
        if (it != fields.end())
            *it = {key, value, at};
        else
            fields.push_back({key, value, at});
        return true;
    }

    // A component is kept only if its class is registered and can be created. SceneBuilder counts
    // on the error having been reported here when it passes over such a type without a message.
    bool ReadComponent(const nlohmann::json& j, const SourceRef& at, const std::string& path,
                       ComponentDesc& c) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
            Error(at, path, "", "a component is {\"type\": \"ClassName\", field: value, ...}");
            return false;
        }
        c.type = j["type"].get<std::string>();
        c.where = at;
        const ClassInfo* info = TypeRegistry::Get().Find(c.type);
        if (!info) {
            Error({at.doc, Child(at.pointer, "type")}, path, c.type,
                  "unknown component type \"" + c.type + "\"");
            return false;
        }
        if (!info->create) {
            Error({at.doc, Child(at.pointer, "type")}, path, c.type,
                  c.type + " is abstract; use one of its classes");
            return false;
        }
        for (const auto& [key, value] : j.items()) {
            if (key == "type") continue;
            SourceRef keyAt{at.doc, Child(at.pointer, key)};
            // Handled here and not as a field of the class, so a class's own field named "enabled"
            // could not be set from content.
            if (key == "enabled") {
                if (value.is_boolean())
                    c.enabled = value.get<bool>();
                else
                    Error(keyAt, path, c.type + ".enabled", "expected true or false");
                continue;
            }
            // The result is ignored on purpose: a field that does not exist is reported, and the
            // component stays with its other fields.
            ReadField(*info, key, value, keyAt, path, c.fields);
        }
        return true;
    }

    // Finds a descendant by names relative to `root`; "" and "." give root itself. ".." has no
    // special meaning and is looked up as a child's name, so a path cannot climb out of the
    // prefab. Among children of the same name the first is taken. The result points into a
    // children vector and holds until that vector changes.
    static ObjectDesc* FindDesc(ObjectDesc& root, const std::string& relative) {
        ObjectDesc* current = &root;
        std::size_t start = 0;
        while (start <= relative.size()) {
            std::size_t slash = relative.find('/', start);
            std::string part = relative.substr(
                start, slash == std::string::npos ? std::string::npos : slash - start);
            // Past the last part, start exceeds the length and ends the loop.
            start = slash == std::string::npos ? relative.size() + 1 : slash + 1;
            if (part.empty() || part == ".") continue;
            auto it = std::find_if(current->children.begin(), current->children.end(),
                                   [&](const ObjectDesc& c) { return c.name == part; });
            if (it == current->children.end()) return nullptr;
            current = &*it;
        }
        return current;
    }

    // Changes objects inside a prefab instance's copy of the description, so other instances of
    // the prefab are untouched. Each bad target or key is reported and skipped, and the rest still
    // apply.
    void ApplyOverrides(const nlohmann::json& set, const SourceRef& at, const std::string& path,
                        ObjectDesc& root) {
        if (!set.is_object())
            return Error(at, path, "set", "expected {relative path: {overrides}}");
        for (const auto& [target, overrides] : set.items()) {
            SourceRef targetAt{at.doc, Child(at.pointer, target)};
            ObjectDesc* o = FindDesc(root, target);
            // For messages only: "." or an empty target is the instance itself and adds nothing to
            // its path.
            std::string targetPath = path + (target == "." || target.empty() ? "" : "/" + target);
            if (!o) {
                Error(targetAt, path, "set", "the prefab has no object \"" + target + "\"");
                continue;
            }
            if (!overrides.is_object()) {
                Error(targetAt, targetPath, "set", "expected {key: value} overrides");
                continue;
            }
            for (const auto& [key, value] : overrides.items()) {
                SourceRef keyAt{at.doc, Child(targetAt.pointer, key)};
                if (IsObjectKey(key)) {
                    // These would change the make-up of the prefab's object and not its values, so
                    // they are refused here.
                    if (key == "components" || key == "children" || key == "prefab" ||
                        key == "set") {
                        Error(keyAt, targetPath, key,
                              "cannot be overridden; add to the instance instead");
                        continue;
                    }
                    // Wraps the single key in an object of its own to reuse ReadObjectKeys. It is
                    // given the target's pointer and not keyAt, because it appends the key itself.
                    ReadObjectKeys(nlohmann::json{{key, value}}, {at.doc, targetAt.pointer},
                                   targetPath, *o);
                    continue;
                }
                // "Doors" or "AudioSource[1]": the n-th component of that class on the object.
                ComponentSelector sel = ParseComponentSelector("." + std::string(":") + key);
                // Counts just the components that match, classes derived from the wanted one
                // included. With AudioSource, Doors, AudioSource on the object, index 1 picks the
                // third: the first raises seen to 1 and Doors does not count.
                int seen = 0;
                ComponentDesc* c = nullptr;
                for (auto& candidate : o->components) {
                    const ClassInfo* ci = TypeRegistry::Get().Find(candidate.type);
                    const ClassInfo* want = TypeRegistry::Get().Find(sel.type);
                    if (ci && want && ci->IsA(*want) && seen++ == sel.index) {
                        c = &candidate;
                        break;
                    }
                }
                if (!c) {
                    Error(keyAt, targetPath, key,
                          "no component " + key + " on this object of the prefab");
                    continue;
                }
                if (!value.is_object()) {
                    Error(keyAt, targetPath, key, "expected {field: value}");
                    continue;
                }
                // Looks up the component's own class, not the one the key names, so that fields of
                // a derived class can be set through its base's name. It is never null, because
                // ReadComponent kept no component of an unknown type.
                const ClassInfo* info = TypeRegistry::Get().Find(c->type);
                for (const auto& [field, v] : value.items()) {
                    SourceRef fieldAt{at.doc, Child(keyAt.pointer, field)};
                    if (field == "enabled") {
                        if (v.is_boolean())
                            c->enabled = v.get<bool>();
                        else
                            Error(fieldAt, targetPath, c->type + ".enabled",
                                  "expected true or false");
                        continue;
                    }
                    // Replaces the value the prefab gave the field, or adds the field if the
                    // prefab left it at its default.
                    ReadField(*info, field, v, fieldAt, targetPath, c->fields);
                }
            }
        }
    }

    std::filesystem::path root_;
    SceneDesc& out_;
    // By prefab name; null marks one that was tried and could not be used.
    std::map<std::string, std::shared_ptr<const JsonDocument>> prefabs_;
    // The number of "children" lists open around the current object, counted across prefab files.
    int objectDepth_ = 0;
};

}  // namespace

// The shared assets come first, as for a scene, so that a prefab's own definitions follow them in
// the list. Failure shows in the errors of the returned description, which may hold no objects at
// all.
SceneDesc ReadPrefabAlone(const std::filesystem::path& contentRoot, const std::string& prefab) {
    SceneDesc desc;
    desc.name = "prefab " + prefab;
    Reader reader(contentRoot, desc);
    reader.ReadSharedAssets();
    reader.ReadPrefabInstance(prefab);
    return desc;
}

// Returns a description even when reading failed; the caller has to look at its errors.
// SceneBuilder takes them over, so a scene with any of them will not resolve.
SceneDesc ReadScene(const std::filesystem::path& contentRoot, const std::string& name) {
    SceneDesc desc;
    desc.name = name;
    Reader reader(contentRoot, desc);
    reader.ReadSharedAssets();
    reader.ReadSceneFile(name);
    return desc;
}

}  // namespace engine
