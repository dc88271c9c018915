#pragma once
// A lit room at night, built from the frame description alone: patterned walls and floor, a
// doorway onto the rainy garden, a table lamp with a glowing shade, a fireplace, a candle, a
// ceiling spot and a porch lamp outside, rain and mist in the fog. The tests draw it and
// compare it; the benchmark times it.

#include "engine/render/gl/Renderer.h"

namespace engine::gl::testing {

class TestRoom {
  public:
    explicit TestRoom(Renderer& renderer);

    // Replaces the frame's content with the room seen from its camera.
    void Fill(RenderFrame& frame) const;

    // The room's camera, for tests that move it.
    static Camera ViewCamera();

  private:
    void AddBox(RenderFrame& frame, MaterialHandle material, glm::vec3 center, glm::vec3 size,
                glm::quat rotation = {1, 0, 0, 0}) const;
    void Add(RenderFrame& frame, PrimitiveShape shape, MaterialHandle material, glm::vec3 center,
             glm::vec3 size, glm::quat rotation = {1, 0, 0, 0}) const;

    Renderer& renderer_;
    MaterialHandle floor_, ceiling_, wallpaper_, plaster_, brick_, wood_, darkWood_, metal_, shade_,
        ember_, rug_, grass_, mud_, stone_, shingles_, bark_, pine_, candle_, flame_;
};

}  // namespace engine::gl::testing
