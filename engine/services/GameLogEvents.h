#pragma once
// The game's own debug lines (LogSource::Game) in the run's event log, as
// {"kind":"log","level":…,"text":…}, so a play script and a test can see them in order with
// everything else the run did.

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"

namespace engine::services {

class GameLogEvents {
  public:
    // Joins the process logger for as long as it lives.
    explicit GameLogEvents(EventLog& events);
    ~GameLogEvents();
    GameLogEvents(const GameLogEvents&) = delete;
    GameLogEvents& operator=(const GameLogEvents&) = delete;

  private:
    EventLog& events_;
    Logger::SinkId sink_;
};

}  // namespace engine::services
