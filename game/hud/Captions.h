#pragma once
// Captions of sounds, for a player who cannot hear them: while the option is on, each sound of
// the house that starts (her steps, knocks, calls and scream, doors, the crying, rain, thunder)
// shows as a short translated line saying where it comes from, left, right, behind or above the
// player, for showSeconds of game time. A sound already shown is shown again in place with its
// new direction, so steps make one line, not a column. Off, it shows and logs nothing. Each line
// that appears or changes is written to the event log (kind "caption"), so a play script can
// check it.
//
// Sections: fields; life; a sound starts; the lines.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace engine {
class AudioSource;
class TypeRegistry;
}  // namespace engine

namespace game {

class Captions : public engine::Component {
  public:
    // One object a line, first at the top; each holds a Text on itself or a child.
    std::vector<engine::Ref<engine::GameObject>> lines;
    float showSeconds = 4.0f;

    // The caption term of a clip, "" for the sounds that carry no caption (the player's own
    // steps, the menus' clicks).
    static std::string TermOf(const std::string& clipName);
    // The direction term of a sound at `offset` from a listener facing `forward` with `up` above:
    // "" when it is ahead or too near to tell.
    static std::string DirectionOf(glm::vec3 offset, glm::vec3 forward, glm::vec3 up);

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnUpdate() override;

  private:
    struct Shown {
        std::string term;
        std::string direction;
        double until = 0.0;
    };

    void SoundStarted(const engine::AudioSource& source);
    void CaptionPlaying();
    std::string TextOf(const Shown& shown);
    void Refresh();

    std::vector<Shown> shown_;
    bool wasOn_ = false;
    float fontScale_ = 0.0f;
    std::vector<float> baseFontSizes_;
};

}  // namespace game
