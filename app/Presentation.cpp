#include "app/Presentation.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "app/PlayRecorder.h"
#include "app/StopSignal.h"
#include "engine/core/Log.h"
#include "engine/input/SdlInput.h"
#include "engine/player/CharacterController.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GraphicsDevice.h"
#include "engine/services/FramePacer.h"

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

// A scene someone walks about in, whose look the mouse drives.
bool HasPlayer(engine::World& world) {
    return world.FindFirst<engine::CharacterController>() != nullptr;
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
    // A recording starts its scene as a play script's `scene` line does, so that the replay
    // counts the same frames; what the player does before the scene is up is not recorded.
    PlayRecorder recorder;
    const bool recording = !options.recordFile.empty();
    const std::uint64_t loadsBefore = runtime.scenes().loadCount();
    // As long as the play script's `scene` line waits for it.
    constexpr int kLoadingFrames = 2;
    int framesLoading = 0;
    if (recording) {
        PlayRecorder::Start start;
        start.scene = options.scene.empty() ? "menu" : options.scene;
        start.seed = options.seed.value_or(0);
        start.fps = options.fps;
        start.systemLanguage = options.systemLanguage;
        start.window = {options.width, options.height};
        start.dataDir = runtime.config().dataDir;
        std::string error;
        if (!recorder.Open(options.recordFile, start, error)) {
            std::fprintf(stderr, "vorgatha: %s\n", error.c_str());
            return 2;
        }
        runtime.scenes().LoadScene(start.scene);
    } else if (!LoadFirstScene(runtime, options)) {
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto sinceStart = [start] {
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    // The frame rate the game asks for (oFps), by vsync where the display fits it, else by
    // sleeping.
    engine::services::FramePacer pacer(
        [&device](int interval) { return device.SetSwapInterval(interval); }, sinceStart,
        [](double seconds) {
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        });
    int refreshRate = device.DisplayRefreshRate();
    double last = sinceStart();
    bool running = true;
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) running = false;
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11)
                device.SetFullscreen(!device.fullscreen());
            if (event.type == SDL_WINDOWEVENT &&
                event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                refreshRate = device.DisplayRefreshRate();
            const auto in = engine::FromSdlEvent(event);
            if (!in) continue;
            if (!recording) {
                runtime.input().Feed(*in);
            } else if (runtime.scenes().loadCount() != loadsBefore) {
                runtime.input().Feed(*in);
                recorder.Event(*in);
            }
        }
        // The mouse is the player's look in play. Whenever a screen with controls is up (the
        // intro's button, a note, the pause menu, a death or an end screen, a menu) it is a
        // pointer, shown, so those controls can be clicked, and its motion turns nothing; the input
        // system decides (InputSystem::pointerFree), so headless runs follow the same rule.
        const SDL_bool capture =
            !runtime.input().pointerFree() && HasPlayer(runtime.world()) ? SDL_TRUE : SDL_FALSE;
        if (SDL_GetRelativeMouseMode() != capture) SDL_SetRelativeMouseMode(capture);
        if (runtime.services().application().QuitRequested()) running = false;
        if (int signal = StopSignal()) return 128 + signal;
        const double now = sinceStart();
        // A recording steps the game by the fixed frame of the headless run that replays it; the
        // pacer below still holds the window to real time.
        const double step = recording ? 1.0 / options.fps : now - last;
        const bool loaded = runtime.scenes().loadCount() != loadsBefore;
        runtime.Frame(step, [&] { render->DrawToWindow(); });
        last = now;
        if (recording && loaded) recorder.Frame();
        if (recording && !loaded) {
            if (runtime.scenes().loadCount() != loadsBefore) {
                engine::LogInfo("recording to {}", options.recordFile);
            } else if (++framesLoading > kLoadingFrames) {
                std::fprintf(stderr,
                             "vorgatha: the scene %s could not be loaded (see above); vorgatha "
                             "--check-content lists every problem\n",
                             options.scene.c_str());
                return 1;
            }
        }
        device.Present();
        pacer.SetTarget(runtime.services().application().TargetFrameRate(), refreshRate);
        pacer.FramePresented();
    }
    recorder.Finish();
    return 0;
}

}  // namespace app
