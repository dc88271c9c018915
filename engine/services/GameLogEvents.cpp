/*
 * Registers a logger sink that forwards game lines to the event log; the sink holds `this`, so the
 * destructor has to take it out again.
 */
#include "engine/services/GameLogEvents.h"

#include <string>

namespace engine::services {

GameLogEvents::GameLogEvents(EventLog& events) : events_(events) {
    sink_ = Logger::Get().AddSink([this](const LogLine& line) {
        if (line.source != LogSource::Game) return;
        events_.Write("log", {{"level", std::string(LogLevelName(line.level))},
                              {"text", std::string(line.text)}});
    });
}

GameLogEvents::~GameLogEvents() {
    Logger::Get().RemoveSink(sink_);
}

}  // namespace engine::services
