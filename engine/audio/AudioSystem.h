#pragma once
// Owns the output and keeps it in step with the scene: after the frame's late updates every source
// that has played is placed at its object and given its settings, the listener follows its object,
// and the backend catches up with the frame's real time. A source whose component is gone has its
// voice stopped and freed.

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Handle.h"
#include "engine/core/System.h"

namespace engine {

class AudioListener;
class AudioSource;

class AudioSystem : public System {
  public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    AudioBackend& backend() { return *backend_; }

    // The game's overall volume, 0 to 1.
    float masterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);

    // Told each time a source starts its clip from the beginning (not when it resumes from a
    // pause): what the captions of sounds listen to. One observer; setting another replaces it,
    // an empty one removes it.
    using StartObserver = std::function<void(const AudioSource&)>;
    void SetStartObserver(StartObserver observer) { startObserver_ = std::move(observer); }

    void OnLateFrame(World& world) override;

  private:
    friend class AudioSource;
    friend class AudioListener;

    struct Entry {
        Ref<AudioSource> source;
        AudioBackend::Voice voice;
    };

    void Play(AudioSource& source);
    void Release(AudioSource& source);
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    static VoiceSettings SettingsOf(const AudioSource& source);

    std::unique_ptr<AudioBackend> backend_;
    float masterVolume_ = 1.0f;
    StartObserver startObserver_;
    std::vector<Entry> entries_;
    // Enabled listeners, oldest first.
    std::vector<Ref<AudioListener>> listeners_;
};

}  // namespace engine
