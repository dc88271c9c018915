#pragma once
// The audio module's entry: the component classes for scene files, and the audio system with the
// "AudioClip" asset kind for a world.
//
//     RegisterAudioTypes();
//     InstallAudio(world, assets, soundsDir, AudioOutput::OpenAl);
//
// Clips are found by name in the sounds folder (<name>.wav, else <name>.ogg), or defined in a
// scene's "assets" section as silence of a given length: {"AudioClip": {"pause":
// {"seconds": 1.5}}}.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

class AssetLibrary;
class World;

// OpenAlOnFrameClock sounds through OpenAL while the game reads what plays from the null
// backend, which keeps time by the frames (FrameClockedAudio.h): for recordings.
enum class AudioOutput { Null, OpenAl, OpenAlOnFrameClock };

// AudioSource and AudioListener, their fields and operations. Safe to call more than once.
void RegisterAudioTypes();

// The backend for `output`. When no OpenAL device can be opened (`deviceName`, or the default
// device when empty), one line is logged and the null backend is used instead.
std::unique_ptr<AudioBackend> OpenAudioOutput(AudioOutput output,
                                              const std::string& deviceName = "");

AudioSystem& InstallAudio(World& world, AssetLibrary& assets,
                          const std::filesystem::path& soundsDir,
                          std::unique_ptr<AudioBackend> backend);
AudioSystem& InstallAudio(World& world, AssetLibrary& assets,
                          const std::filesystem::path& soundsDir, AudioOutput output);

}  // namespace engine
