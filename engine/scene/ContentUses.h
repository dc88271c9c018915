#pragma once
// What a scene asks of the rest of the content, found from what each component class declared
// with its registration (engine/core/TypeRegistry.h): the translation terms its term fields hold
// and its code looks up, and the objects its code finds by tag. The content check holds every
// scene to these, so a term no table has or a player nobody tagged is found before anyone plays.
//
//     for (const TermUse& use : TermsUsedBy(ReadScene(root, "Episode_1")))
//         ...  // use.term "cellardoor", use.where
//              // "content/scenes/Episode_1.json:88: /House/Cellar door: Doors.itemName"

#include <string>
#include <vector>

#include "engine/scene/ContentError.h"
#include "engine/scene/SceneDescription.h"

namespace engine {

struct TermUse {
    std::string term;
    // "file:line: object path: Class.field", with the scene's line that placed a prefab when the
    // value comes from the prefab's file; "the code of Class" for a term looked up by name.
    std::string where;
};

// Every non-empty term the components of the scene hold in their term fields, as the scene or a
// prefab sets it or as the class leaves it by default. A field the scene sets to something that is
// not a term is left out: the scene's reader reports it.
std::vector<TermUse> TermsUsedBy(const SceneDesc& scene);

// Every term the code of a registered class looks up by name, used whether or not a scene holds
// the class.
std::vector<TermUse> TermsUsedByCode();

// One problem for each tag that components of the scene find when it starts and that no object of
// the scene carries switched on, naming the scene, the tag and the components that look for it.
std::vector<ContentError> CheckTagSearches(const SceneDesc& scene);

}  // namespace engine
