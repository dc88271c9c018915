#include "app/Presentation.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/StopSignal.h"
#include "engine/core/Log.h"
#include "engine/input/SdlInput.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GraphicsDevice.h"

namespace app {

namespace {

engine::RenderSystem* OpenDisplay(Runtime& runtime, const Options& options, bool offscreen) {
    engine::gl::DeviceSettings settings;
    settings.offscreen = offscreen;
    settings.api =
        options.gles ? engine::gl::GraphicsApi::OpenGLES30 : engine::gl::GraphicsApi::OpenGL33;
    settings.title = "Vorgatha";
    settings.width = options.width;
    settings.height = options.height;
    return runtime.OpenDisplay(settings);
}

bool LoadFirstScene(Runtime& runtime, const Options& options) {
    const std::string scene = options.scene.empty() ? "menu" : options.scene;
    if (runtime.scenes().LoadNow(scene)) return true;
    std::fprintf(
        stderr,
        "vorgatha: the scene %s could not be loaded (see above); vorgatha --check-content lists "
        "every problem\n",
        scene.c_str());
    return false;
}

}  // namespace

int RunScreenshot(Runtime& runtime, const Options& options) {
    engine::RenderSystem* render = OpenDisplay(runtime, options, true);
    if (!render) return 1;
    if (!LoadFirstScene(runtime, options)) return 1;
    constexpr double kFrame = 1.0 / 60.0;
    const long frames = std::max(1L, std::lround(options.after / kFrame));
    for (long i = 0; i < frames; ++i) {
        if (int signal = StopSignal()) return 128 + signal;
        runtime.Frame(kFrame);
    }
    return render->Screenshot(options.screenshotFile, options.width, options.height) ? 0 : 1;
}

int RunWindow(Runtime& runtime, const Options& options) {
    engine::RenderSystem* render = OpenDisplay(runtime, options, false);
    if (!render) return 1;
    engine::gl::GraphicsDevice& device = *runtime.device();
    if (!LoadFirstScene(runtime, options)) return 1;

    // The mouse is the player's look while the window has it; Escape gives it back to the desktop
    // (and pauses, in an episode), a click takes it again.
    SDL_SetRelativeMouseMode(SDL_TRUE);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    bool running = true;
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) running = false;
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11)
                device.SetFullscreen(!device.fullscreen());
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)
                SDL_SetRelativeMouseMode(SDL_FALSE);
            if (event.type == SDL_MOUSEBUTTONDOWN && !SDL_GetRelativeMouseMode())
                SDL_SetRelativeMouseMode(SDL_TRUE);
            if (auto in = engine::FromSdlEvent(event)) runtime.input().Feed(*in);
        }
        if (runtime.services().application().QuitRequested()) running = false;
        if (int signal = StopSignal()) return 128 + signal;
        const auto now = Clock::now();
        const double seconds = std::chrono::duration<double>(now - last).count();
        last = now;
        runtime.Frame(seconds, [&] { render->DrawToWindow(); });
        device.Present();
    }
    return 0;
}

}  // namespace app
