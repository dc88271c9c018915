/*
 * Brings up SDL video, a window and a GL context in that order, and takes them down in reverse.
 * Create fills a device step by step; when a step fails it sets the error and returns null, and
 * the destructor releases just what had been made by then. The later methods act on that window
 * and context through SDL, whose video driver and GL attributes are shared by the whole process.
 */
#include "engine/render/gl/GraphicsDevice.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <fmt/format.h>
#include <link.h>

#include <string_view>

namespace engine::gl {
namespace {

constexpr const char* kMesaAdvice =
    "install Mesa (libgl1-mesa-dri, libegl-mesa0) or update the graphics driver";

const char* ApiName(GraphicsApi api) {
    return api == GraphicsApi::OpenGLES30 ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
}

// Starts SDL's video subsystem on the wanted driver. SDL runs one video driver per process, so
// a second device joins the first one's driver, and asking for another one is an error.
bool StartVideo(const std::string& driver, std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const char* current = SDL_GetCurrentVideoDriver();
        // An empty driver name accepts whichever driver is already running.
        if (!driver.empty() && current && driver != current) {
            error = fmt::format(
                "no graphics device: the '{}' video driver is wanted, but SDL already runs '{}'; "
                "close the other device first",
                driver, current);
            return false;
        }
    } else if (!driver.empty()) {
        // Override priority makes this choice win over an SDL_VIDEODRIVER set in the environment.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    }
    // SIGINT and SIGTERM are the app's to handle: SDL would turn them into a quit event that
    // nothing reads while a screenshot or a headless run draws, and the process would go on.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL counts these starts, so each one that succeeds needs its own SDL_QuitSubSystem, and
    // video runs until the last device has gone.
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // The hint outlives the start, so it is reset whether or not that worked; otherwise a later
    // device that names no driver would inherit this one.
    if (!driver.empty()) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!started) {
        error = fmt::format(
            "no graphics device: SDL could not start the '{}' video driver ({}); run in a desktop "
            "session, or off-screen with SDL_VIDEODRIVER=offscreen and {}",
            driver.empty() ? "default" : driver, SDL_GetError(), kMesaAdvice);
        return false;
    }
    return true;
}

// Needs the context current. Epoxy gives the version as ten times the major number plus the minor,
// so 3.3 reads as 33 and a 4.5 context passes too. Desktop GL does not pass for ES, nor ES for
// desktop, however high the version.
bool ContextIsEnough(GraphicsApi api) {
    if (api == GraphicsApi::OpenGLES30) return !epoxy_is_desktop_gl() && epoxy_gl_version() >= 30;
    return epoxy_is_desktop_gl() && epoxy_gl_version() >= 33;
}

// Mesa's drivers keep some memory until the process ends, and SDL unloads them when video stops:
// the leak checker then reports those bytes with frames it cannot name. Keeping every library that
// a context has loaded resident, as it would be in a running game anyway, leaves nothing to report
// and our own leaks still show.
void KeepGraphicsLibrariesLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            // The main program is listed with an empty name and needs no pinning. RTLD_NOLOAD
            // loads nothing new: it only finds a library already in the process, and RTLD_NODELETE
            // then marks it to stay.
            if (info->dlpi_name && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace

std::unique_ptr<GraphicsDevice> GraphicsDevice::Create(const DeviceSettings& settings,
                                                       std::string& error) {
    std::unique_ptr<GraphicsDevice> device(new GraphicsDevice);
    device->api_ = settings.api;
    device->offscreen_ = settings.offscreen;

    // Only an off-screen device with no driver named falls back to "offscreen"; a named driver is
    // kept in both cases, and a window with none passes an empty name on to StartVideo.
    const std::string driver =
        settings.videoDriver.empty() && settings.offscreen ? "offscreen" : settings.videoDriver;
    if (!StartVideo(driver, error)) return nullptr;
    // Set only after a successful start, so that the destructor's quit matches it and a failed
    // start is not undone twice.
    device->videoStarted_ = true;

    // Attributes are global to SDL and keep their values between devices, so they go back to the
    // defaults first. They must be set before the window is created, which already depends on
    // them.
    SDL_GL_ResetAttributes();
    if (settings.api == GraphicsApi::OpenGLES30) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (settings.offscreen) {
        // A GL context needs a window to be made on, even when nothing is shown.
        flags |= SDL_WINDOW_HIDDEN;
    } else {
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    device->window_ =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         settings.width, settings.height, flags);
    if (!device->window_) {
        error = fmt::format("no {} context: SDL could not open a window ({}); {}",
                            ApiName(settings.api), SDL_GetError(), kMesaAdvice);
        return nullptr;
    }
    device->context_ = SDL_GL_CreateContext(device->window_);
    if (!device->context_) {
        error = fmt::format("no {} context could be made ({}); {}", ApiName(settings.api),
                            SDL_GetError(), kMesaAdvice);
        return nullptr;
    }
    // glGetString and the version check below read the current context, so this comes before them.
    SDL_GL_MakeCurrent(device->window_, device->context_);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    device->description_ =
        fmt::format("{} ({})", version ? version : "?", renderer ? renderer : "?");
    const std::string_view name = renderer ? renderer : "";
    device->software_ = name.find("llvmpipe") != name.npos || name.find("softpipe") != name.npos;
    // Asking for a version does not guarantee it, so what the driver really gave is checked. The
    // description is built first because the error quotes it.
    if (!ContextIsEnough(settings.api)) {
        error = fmt::format("no {} context: the driver gave {}; {}", ApiName(settings.api),
                            device->description_, kMesaAdvice);
        return nullptr;
    }
    // A refusal is not fatal: the device is still returned, with vsync() false.
    device->SetVsync(settings.vsync);
    // Runs once the context exists, since only then are the driver's libraries loaded and there to
    // be found.
    KeepGraphicsLibrariesLoaded();
    LogInfo("graphics: {} on the '{}' video driver{}", device->description_,
            SDL_GetCurrentVideoDriver(), settings.offscreen ? ", off-screen" : "");
    return device;
}

// The context goes before its window, and video last. Each step is guarded because Create may have
// stopped at any of them.
GraphicsDevice::~GraphicsDevice() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 GraphicsDevice::DrawableSize() const {
    glm::ivec2 size{0};
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

bool GraphicsDevice::SetVsync(bool on) {
    return SetSwapInterval(on ? 1 : 0);
}

bool GraphicsDevice::SetSwapInterval(int interval) {
    if (SDL_GL_SetSwapInterval(interval) != 0) {
        LogDebug("graphics: the driver refused a swap interval of {} ({})", interval,
                 SDL_GetError());
        // vsync_ keeps its earlier value here, as the display still runs at the interval set
        // before.
        return false;
    }
    vsync_ = interval > 0;
    return true;
}

int GraphicsDevice::DisplayRefreshRate() const {
    // The offscreen driver has no real display whose rate would mean anything.
    if (offscreen_ || !window_) return 0;
    const int display = SDL_GetWindowDisplayIndex(window_);
    SDL_DisplayMode mode{};
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

bool GraphicsDevice::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        LogDebug("graphics: could not {} full screen ({})", on ? "enter" : "leave", SDL_GetError());
        return false;
    }
    return true;
}

bool GraphicsDevice::fullscreen() const {
    // SDL's desktop full-screen flag includes the plain full-screen bit, so a window in either
    // mode counts.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void GraphicsDevice::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void GraphicsDevice::Present() {
    if (!offscreen_) SDL_GL_SwapWindow(window_);
}

}  // namespace engine::gl
