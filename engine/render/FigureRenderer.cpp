/*
 * Finds one sphere around all the active, enabled mesh parts of a figure by walking its object
 * tree and growing a box over their bounds.
 */
#include "engine/render/FigureRenderer.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

bool FigureRenderer::WorldBounds(glm::vec3& center, float& radius) const {
    glm::vec3 lo(0.0f), hi(0.0f);
    bool any = false;
    std::vector<const GameObject*> stack{&gameObject()};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        // Skipping an inactive object also skips everything below it, as its children are not
        // pushed.
        if (!o->activeInHierarchy()) continue;
        for (MeshRenderer* part : o->GetComponents<MeshRenderer>()) {
            if (!part->enabled()) continue;
            glm::vec3 c;
            float r;
            part->WorldBounds(c, r);
            glm::vec3 a = c - glm::vec3(r), b = c + glm::vec3(r);
            lo = any ? glm::min(lo, a) : a;
            hi = any ? glm::max(hi, b) : b;
            any = true;
        }
        for (const auto& child : o->children()) stack.push_back(child.get());
    }
    // With no part to measure, the outputs are left untouched.
    if (!any) return false;
    center = (lo + hi) * 0.5f;
    // Half the box's diagonal, so a single part of radius 1 gives about 1.73.
    radius = glm::length(hi - lo) * 0.5f;
    return true;
}

}  // namespace engine
