/*
 * Writes the player's input as a play script that can be run again. Open creates the file with a
 * header on how to replay it, Event adds input, and Finish writes the remaining frames and closes.
 * Without an open file, Event and Finish do nothing.
 */
#include "app/PlayRecorder.h"

#include <system_error>

#include "app/RecordedInput.h"
#include "engine/services/SavedValues.h"

namespace app {

bool PlayRecorder::Open(const std::filesystem::path& file, const Start& start, std::string& error) {
    out_.open(file, std::ios::out | std::ios::trunc);
    if (!out_) {
        error = "cannot write the recording " + file.string() +
                " (its folder is missing or not writable); give --record a file you can write";
        return false;
    }
    namespace fs = std::filesystem;
    const fs::path store = start.dataDir / engine::services::SavedValues::kFileName;
    const fs::path beside = file.string() + ".saved-values.json";
    std::error_code ec;
    // copy_file refuses to overwrite, and a copy left by an earlier recording would be wrong
    // beside a run that started with nothing saved, so the old one goes first.
    fs::remove(beside, ec);
    const bool copied = fs::exists(store) && fs::copy_file(store, beside, ec);
    std::string replay = "vorgatha --headless --play " + file.filename().string() + " --seed " +
                         std::to_string(start.seed);
    // 60 is the default of --fps, so it can be left out.
    if (start.fps != 60) replay += " --fps " + std::to_string(start.fps);
    if (!start.systemLanguage.empty()) replay += " --system-language " + start.systemLanguage;
    out_ << "# Recorded in the game's window with --record, " << start.window.x << "x"
         << start.window.y << ". Replay it with\n#   " << replay << " --data-dir DIR\n";
    if (copied)
        out_ << "# where DIR holds " << beside.filename().string()
             << " (the saved values the run started from) as "
             << engine::services::SavedValues::kFileName << ".\n";
    else
        out_ << "# on a fresh DIR: the run started with nothing saved.\n";
    out_ << "scene " << start.scene << "\n";
    out_.flush();
    return true;
}

void PlayRecorder::WritePending() {
    if (pending_ > 0) out_ << "frames " << pending_ << "\n";
    pending_ = 0;
}

void PlayRecorder::Event(const engine::InputEvent& event) {
    if (!out_.is_open()) return;
    // The frames that passed before this input are written first, which keeps its timing in the
    // replay.
    WritePending();
    out_ << FormatInput(event) << "\n";
    // Flushing at each event keeps the recording up to there if the game ends abruptly.
    out_.flush();
}

void PlayRecorder::Finish() {
    if (!out_.is_open()) return;
    WritePending();
    out_.close();
}

}  // namespace app
