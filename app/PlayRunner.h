#pragma once
// Runs a play script against a runtime, frame by frame, through the inputs a player has. Each
// command starts, then is polled once per frame until it is done or has failed; expectations are
// checked at the moment their line is reached.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/PlayScript.h"
#include "app/Runtime.h"
#include "engine/player/ScriptedPlayer.h"

namespace app {

class PlayRunner {
  public:
    // Polled once per frame: nullopt while the command is still going, "" when it is done, else
    // what went wrong.
    using Poll = std::function<std::optional<std::string>()>;
    struct Command {
        std::string usage;
        std::size_t minArgs = 0;
        std::size_t maxArgs = 0;
        // Checks the arguments before the script runs; "" when they are fine.
        std::function<std::string(const ScriptLine&)> check;
        std::function<Poll(const ScriptLine&)> start;
    };

    PlayRunner(Runtime& runtime, double frameSeconds);

    void Add(const std::string& name, Command command);
    void AddExpectation(const std::string& what, Command command);

    // 0 when the whole script ran and every expectation held, 1 when a command or expectation
    // failed, 2 when a line is not a valid command. Messages go to the debug log.
    int Run(const PlayScript& script);

    // One frame of play.
    void Frame();
    Runtime& runtime() { return runtime_; }
    double frameSeconds() const { return frameSeconds_; }

  private:
    const Command* Find(const ScriptLine& line, std::string& error) const;
    void AddBuiltins();
    void AddPlayerCommands();
    void AddHudExpectations();

    Runtime& runtime_;
    double frameSeconds_;
    std::map<std::string, Command> commands_;
    std::map<std::string, Command> expectations_;
    std::size_t eventCursor_ = 0;
    engine::ScriptedPlayer player_;
    engine::RenderSystem* render_ = nullptr;
};

// Parses a number argument; false when it is not one.
bool ParseNumber(const std::string& text, double& out);

}  // namespace app
