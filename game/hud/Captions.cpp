#include "game/hud/Captions.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/core/Platform.h"
#include "game/core/PlayerOptions.h"

namespace game {

namespace {

// Clips by the start of their name: the numbered variants of a sound share its caption.
constexpr std::pair<const char*, const char*> kCaptionOf[] = {
    {"scare_footsteps", "cap_steps"},
    {"knock", "cap_knock"},
    {"eerie_call", "cap_call"},
    {"ghost_shriek", "cap_scream"},
    {"scream_", "cap_scream"},
    {"scare_whisper", "cap_whisper"},
    {"ghost_rasp", "cap_breath"},
    {"door_open", "cap_door_open"},
    {"door_creak", "cap_door_open"},
    {"door_close", "cap_door_close"},
    {"bang", "cap_bang"},
    {"lock_rattle", "cap_locked"},
    {"gate_creak", "cap_gate"},
    {"crying", "cap_crying"},
    {"rain_", "cap_rain"},
    {"thunder_", "cap_thunder"},
    {"floor_crack", "cap_floor"},
    {"heartbeat", "cap_heartbeat"},
    {"electric_crackle", "cap_crackle"},
};

constexpr const char* kDirections[] = {"cap_left", "cap_right", "cap_behind", "cap_above"};

// Nearer than this a sound is at the player's ear and has no side worth naming.
constexpr float kNear = 1.2f;

}  // namespace

void Captions::Register(engine::TypeRegistry& r) {
    auto c = r.Class<Captions>("Captions");
    c.Field("lines", &Captions::lines).Field("showSeconds", &Captions::showSeconds);
    for (const auto& [clip, term] : kCaptionOf) c.UsesTerm(term);
    for (const char* term : kDirections) c.UsesTerm(term);
}

std::string Captions::TermOf(const std::string& clipName) {
    for (const auto& [prefix, term] : kCaptionOf)
        if (clipName.starts_with(prefix)) return term;
    return "";
}

std::string Captions::DirectionOf(glm::vec3 offset, glm::vec3 forward, glm::vec3 up) {
    if (glm::length(offset) < kNear) return "";
    const glm::vec3 right = glm::normalize(glm::cross(up, forward));
    const float height = glm::dot(offset, up);
    const float ahead = glm::dot(offset, forward);
    const float side = glm::dot(offset, right);
    const float across = std::hypot(ahead, side);
    if (height > across) return "cap_above";
    // Within 45 degrees of straight ahead the player sees where it is; beyond 135, it is behind.
    const float angle = std::atan2(std::abs(side), ahead);
    if (angle <= 0.25f * 3.14159265f) return "";
    if (angle >= 0.75f * 3.14159265f) return "cap_behind";
    return side < 0.0f ? "cap_left" : "cap_right";
}

// --- Life ----------------------------------------------------------------------------------------

void Captions::OnEnable() {
    RequireSystem<engine::AudioSystem>().SetStartObserver(
        [this](const engine::AudioSource& source) { SoundStarted(source); });
}

void Captions::OnStart() {
    // The rain and the other loops of the scene began before the captions were there to hear them.
    wasOn_ = options::Captions(world());
    CaptionPlaying();
}

void Captions::CaptionPlaying() {
    // The pause menu, where the captions are turned on, holds every sound; they go on after it.
    for (const engine::AudioSource* source : world().FindAll<engine::AudioSource>())
        if (source->IsPlaying() || source->IsPaused()) SoundStarted(*source);
}

void Captions::OnDisable() {
    if (auto* audio = world().GetSystem<engine::AudioSystem>()) audio->SetStartObserver({});
    shown_.clear();
    Refresh();
}

void Captions::OnUpdate() {
    // Turned on mid-game, the captions owe a line to the loops already playing, as at the start.
    const bool on = options::Captions(world());
    if (on && !wasOn_) CaptionPlaying();
    wasOn_ = on;
    const double now = world().time().time;
    const auto before = shown_.size();
    std::erase_if(shown_, [now](const Shown& s) { return s.until <= now; });
    if (shown_.size() != before || fontScale_ != options::SubtitleScale(world())) Refresh();
}

// --- A sound starts ------------------------------------------------------------------------------

void Captions::SoundStarted(const engine::AudioSource& source) {
    if (!source.clip || !options::Captions(world())) return;
    const std::string term = TermOf(source.clip->name());
    if (term.empty()) return;
    std::string direction;
    const auto* listener = world().FindFirst<engine::AudioListener>();
    // A flat sound, heard the same from everywhere, has no direction.
    if (listener && source.spatialBlend >= 0.5f) {
        const engine::Transform& ears = listener->transform();
        direction =
            DirectionOf(source.transform().position() - ears.position(), ears.forward(), ears.up());
    }
    const double until = world().time().time + showSeconds;
    auto it =
        std::find_if(shown_.begin(), shown_.end(), [&](const Shown& s) { return s.term == term; });
    if (it != shown_.end()) {
        it->until = until;
        // Steps heard again from the same side change nothing on screen.
        if (it->direction == direction) return;
        it->direction = direction;
    } else {
        if (!lines.empty() && shown_.size() >= lines.size()) shown_.erase(shown_.begin());
        shown_.push_back({term, direction, until});
        it = shown_.end() - 1;
    }
    world().events().Write("caption",
                           {{"term", term}, {"direction", direction}, {"text", TextOf(*it)}});
    Refresh();
}

// --- The lines -----------------------------------------------------------------------------------

std::string Captions::TextOf(const Shown& shown) {
    const std::string sound = TrDeclared(world(), shown.term);
    if (shown.direction.empty()) return sound;
    // The direction's text places the sound's name where "{}" stands, as its language orders them.
    std::string text = TrDeclared(world(), shown.direction);
    const auto at = text.find("{}");
    return at == std::string::npos ? sound + " " + text : text.replace(at, 2, sound);
}

void Captions::Refresh() {
    const float scale = options::SubtitleScale(world());
    if (baseFontSizes_.size() != lines.size()) {
        baseFontSizes_.clear();
        for (auto& line : lines) {
            engine::Text* text = line ? line->GetComponentInChildren<engine::Text>() : nullptr;
            baseFontSizes_.push_back(text ? text->fontSize : 0.0f);
        }
    }
    fontScale_ = scale;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        engine::GameObject* line = lines[i].get();
        if (!line) continue;
        const bool used = i < shown_.size();
        line->SetActive(used);
        engine::Text* text = line->GetComponentInChildren<engine::Text>();
        if (!used || !text) continue;
        text->fontSize = baseFontSizes_[i] * scale;
        text->SetText(TextOf(shown_[i]));
    }
}

}  // namespace game
