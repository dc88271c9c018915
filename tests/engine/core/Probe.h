/*
 * Shared helpers for the engine tests: ways to watch a world from outside while it is stepped.
 * Probes write to one Journal so that order across components shows, Counter counts updates, and
 * GameLines gathers log text for as long as it lives. Tests advance time in steps of kFrame.
 */
#pragma once
// A component that writes every life call it gets into a shared journal, for tests of order.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine::test {

struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    std::string Joined() const {
        std::string out;
        for (const auto& l : lines) out += (out.empty() ? "" : " ") + l;
        return out;
    }
};

class Probe : public Component {
  public:
    // The journal is not owned and must outlive the probe, which writes to it until destruction.
    Probe(Journal* journal, std::string name) : journal_(journal), name_(std::move(name)) {}

  protected:
    void OnCreate() override { journal_->Add(name_ + ".create"); }
    void OnEnable() override { journal_->Add(name_ + ".enable"); }
    void OnStart() override { journal_->Add(name_ + ".start"); }
    void OnUpdate() override { journal_->Add(name_ + ".update"); }
    void OnDisable() override { journal_->Add(name_ + ".disable"); }
    void OnDestroy() override { journal_->Add(name_ + ".destroy"); }

  private:
    Journal* journal_;
    std::string name_;
};

class Counter : public Component {
  public:
    int updates = 0;

  protected:
    void OnUpdate() override { ++updates; }
};

// Collects the game's debug lines (missing references among them).
class GameLines {
  public:
    GameLines() {
        // The sink holds this, so the object must stay where it is until the destructor removes
        // the sink.
        id_ = Logger::Get().AddSink([this](const LogLine& l) {
            if (l.source == LogSource::Game) lines.emplace_back(l.text);
        });
    }
    ~GameLines() { Logger::Get().RemoveSink(id_); }
    std::vector<std::string> lines;

  private:
    Logger::SinkId id_;
    QuietLog quiet_;
};

inline constexpr double kFrame = 1.0 / 60.0;

}  // namespace engine::test
