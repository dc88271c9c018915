#pragma once
// The window and its OpenGL context, on SDL2. Two kinds: a resizable window with an OpenGL 3.3
// core (or ES 3.0) context, and an off-screen device with no display at all, on SDL's offscreen
// video driver (Mesa renders through EGL), for headless runs, screenshots and tests. Off-screen,
// the renderer draws into its own framebuffers; the device only holds the context.

#include "engine/render/gl/GraphicsApi.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>

struct SDL_Window;

namespace engine::gl {

struct DeviceSettings {
    bool offscreen = false;
    GraphicsApi api = GraphicsApi::OpenGL33;
    std::string title;
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool fullscreen = false;
    // The SDL video driver to insist on; empty lets SDL (or SDL_VIDEODRIVER) choose for a window,
    // and means "offscreen" for an off-screen device.
    std::string videoDriver;
};

class GraphicsDevice {
  public:
    // Returns null when no context can be made, with `error` set to one line saying what is
    // missing and what to do about it.
    static std::unique_ptr<GraphicsDevice> Create(const DeviceSettings& settings,
                                                  std::string& error);
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    GraphicsApi api() const { return api_; }
    bool offscreen() const { return offscreen_; }
    // The context's version and renderer, for the debug log ("4.5 (Core Profile) Mesa ...").
    const std::string& description() const { return description_; }
    // Whether the CPU does the rendering (Mesa's llvmpipe or softpipe): the cue to draw the 3D
    // image at a lower resolution (Renderer::SetResolutionScale).
    bool software() const { return software_; }

    // The window's size in pixels, which differs from its size in screen units on high-density
    // displays and changes when the player resizes the window.
    glm::ivec2 DrawableSize() const;

    // Each returns whether the change took; a driver may refuse any of them.
    bool SetVsync(bool on);
    // Waits for `interval` refreshes of the display at each Present (0: none, no vsync).
    bool SetSwapInterval(int interval);
    bool SetFullscreen(bool on);
    // How often the display the window is on refreshes, in hertz; 0 when it does not say (and
    // always off-screen).
    int DisplayRefreshRate() const;
    bool vsync() const { return vsync_; }
    bool fullscreen() const;

    void MakeCurrent();
    // Shows the frame drawn to the window; does nothing off-screen.
    void Present();

    SDL_Window* window() const { return window_; }

  private:
    GraphicsDevice() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GraphicsApi api_ = GraphicsApi::OpenGL33;
    bool offscreen_ = false;
    bool vsync_ = false;
    bool videoStarted_ = false;
    bool software_ = false;
    std::string description_;
};

}  // namespace engine::gl
