#pragma once
// `vorgatha --record FILE`: what a person does in the window, written as a play script that
// `vorgatha --headless --play FILE` replays to the same event log, for a bug report. The script
// opens with the scene, then holds each device event as its line (RecordedInput.h) and, between
// them, `frames N` for the frames that ran. The window steps the game by the fixed frame of a
// headless run while it records, and the game reads its sounds from a frame-clocked output, so
// nothing in the run depends on the wall clock.
//
// The saved values the run started from are copied beside the script (FILE.saved-values.json):
// a replay on a data folder holding that file starts from the same settings. The first lines of
// the script say how to replay it.
//
// Lines are flushed as they are written, so a run that ends in a crash keeps its input up to the
// last event.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <glm/vec2.hpp>

#include "engine/input/InputTypes.h"

namespace app {

class PlayRecorder {
  public:
    struct Start {
        std::string scene;
        std::uint64_t seed = 0;
        int fps = 60;
        std::string systemLanguage;  // As given on the command line; "" for none.
        glm::ivec2 window{1280, 720};
        std::filesystem::path dataDir;
    };

    // False with `error` naming the file when it cannot be written.
    bool Open(const std::filesystem::path& file, const Start& start, std::string& error);
    bool IsOpen() const { return out_.is_open(); }
    // An event fed to the game before the next frame.
    void Event(const engine::InputEvent& event);
    // A frame has run.
    void Frame() { ++pending_; }
    // Writes the frames still pending and closes the file.
    void Finish();

  private:
    void WritePending();

    std::ofstream out_;
    long pending_ = 0;
};

}  // namespace app
