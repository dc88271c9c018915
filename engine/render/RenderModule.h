#pragma once
// The render components: registration for scene files, and what a world needs to use them.

namespace engine {

class AssetLibrary;
class World;

// Cameras, mesh and figure renderers, lights, render settings, particle systems, screen effects,
// and their enumerations.
void RegisterRenderTypes();

// The render scene (visibility, headless too) and the "Material" and "Model" asset kinds.
void InstallRenderScene(World& world, AssetLibrary& assets);

}  // namespace engine
