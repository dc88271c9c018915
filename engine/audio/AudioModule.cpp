/*
 * Connects audio to the engine: it registers the component types, opens an output and installs the
 * AudioSystem with a way to obtain clips. The asset library gets two routes to an AudioClip, a
 * definition that yields silence or a name that leads to a file in the sounds folder. Installing
 * does not register the component types; RegisterAudioTypes does that separately.
 */
#include "engine/audio/AudioModule.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/FrameClockedAudio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"

namespace engine {

namespace {

// A sound is named by its file in the sounds folder, perhaps in a folder of its own there, but
// never by a path that leads out of it.
bool StaysInFolder(const std::string& name) {
    const std::filesystem::path path(name);
    // A rooted name must go, because joining an absolute path to the folder with / would discard
    // the folder.
    if (name.empty() || path.has_root_path()) return false;
    // Any ".." part is refused, even in "a/../b", which would end up inside again.
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

std::shared_ptr<void> LoadClip(const std::filesystem::path& soundsDir, const std::string& name,
                               std::string& error) {
    if (!StaysInFolder(name)) {
        error = "\"" + name +
                "\" is not a sound name: name a file of the sounds folder, without its extension";
        return nullptr;
    }
    // A .wav wins over an .ogg of the same name, and if it exists but cannot be loaded the .ogg is
    // not tried. The extension is appended, so "step.v2" looks for "step.v2.wav".
    for (const char* extension : {".wav", ".ogg"}) {
        const std::filesystem::path file = soundsDir / (name + extension);
        if (std::filesystem::exists(file)) return AudioClip::Load(file, error);
    }
    error = "no sound file " + name + ".wav (or .ogg) in " + soundsDir.string() +
            "; sounds are rendered by the build into sounds/ from the recipes in content/sounds/: "
            "build the project (the \"sounds\" target), or check the name";
    return nullptr;
}

std::shared_ptr<void> DefineClip(const nlohmann::json& definition, std::string& error) {
    const char* shape = "an AudioClip is defined as silence of a length: {\"seconds\": 1.5}";
    if (!definition.is_object()) {
        error = shape;
        return nullptr;
    }
    // Keys are checked before the value, so {"second": 1.5} is reported as an unknown key and not
    // as missing seconds.
    for (const auto& [key, value] : definition.items())
        if (key != "seconds") {
            error = "unknown key \"" + key + "\"; " + shape;
            return nullptr;
        }
    const auto seconds = definition.find("seconds");
    // The order matters: get<double>() throws on a value that is not a number, so the kind is
    // tested first. Zero and negative lengths fail the comparison, infinity the last test.
    if (seconds == definition.end() || !seconds->is_number() || !(seconds->get<double>() > 0.0) ||
        !std::isfinite(seconds->get<double>())) {
        error = std::string("\"seconds\" must be a positive number; ") + shape;
        return nullptr;
    }
    return AudioClip::Silent("silence", seconds->get<double>());
}

}  // namespace

void RegisterAudioTypes() {
    auto& registry = TypeRegistry::Get();
    // Makes a repeated call harmless. AudioSource stands for both types here, so they have to be
    // registered together.
    if (registry.Find(std::type_index(typeid(AudioSource)))) return;
    registry.Class<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("mute", &AudioSource::mute)
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop)
        .Op("Pause", &AudioSource::Pause)
        .Op("SetClip", &AudioSource::SetClip);
    registry.Class<AudioListener>("AudioListener");
}

// Never returns null: when the device cannot be opened, the reason is logged and the null backend
// takes its place, so callers need no check of their own.
std::unique_ptr<AudioBackend> OpenAudioOutput(AudioOutput output, const std::string& deviceName) {
    if (output == AudioOutput::Null) return std::make_unique<NullAudioBackend>();
    std::string error;
    if (auto backend = OpenAlBackend::Open(deviceName, error)) {
        // Only an explicit OpenAl request gets the bare device backend; the remaining choice wraps
        // it in FrameClockedAudio together with a null backend, and the wrapper owns both.
        if (output == AudioOutput::OpenAl) return backend;
        return std::make_unique<FrameClockedAudio>(std::move(backend),
                                                   std::make_unique<NullAudioBackend>());
    }
    LogWarning("{}; the game plays on without sound", error);
    return std::make_unique<NullAudioBackend>();
}

AudioSystem& InstallAudio(World& world, AssetLibrary& assets,
                          const std::filesystem::path& soundsDir,
                          std::unique_ptr<AudioBackend> backend) {
    // The lambda copies `soundsDir` because it is called for later loads, when the caller's path
    // may be gone.
    assets.RegisterKind({"AudioClip", typeid(AudioClip), DefineClip,
                         [soundsDir](const std::string& name, std::string& error) {
                             return LoadClip(soundsDir, name, error);
                         }});
    return world.AddSystem<AudioSystem>(std::move(backend));
}

AudioSystem& InstallAudio(World& world, AssetLibrary& assets,
                          const std::filesystem::path& soundsDir, AudioOutput output) {
    return InstallAudio(world, assets, soundsDir, OpenAudioOutput(output));
}

}  // namespace engine
