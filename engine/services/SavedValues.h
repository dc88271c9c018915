#pragma once
// The player's saved values: settings and progress as typed int, float and text values under
// string keys, in one file in the data folder. A save is on the disk when the call returns; a
// save that cannot be written says so and keeps the value for this run; a damaged file is set
// aside and the defaults apply, so the game always starts.
//
// One store at a time writes a folder's file: a second game started on the same data folder would
// otherwise write its own values over the first one's. The store that finds the folder taken (by
// a lock the system drops when its holder ends, however it ends) says so once, reads the values
// and runs without saving.
//
// A key holds one value of one type. Loading it as another type gives the caller's default, as
// a mature engine's preferences do: LoadFloat("episode") after SaveInt("episode", 2) is the
// default, not 2.0. Saving under a key with a new type replaces the old value.
//
// Main thread only.

#include "engine/core/EventLog.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::services {

class SavedValues {
  public:
    static constexpr std::string_view kFileName = "saved-values.json";
    static constexpr std::string_view kLockName = "saved-values.lock";

    // Reads `folder`/saved-values.json. Each save writes {"kind":"save","key":…,"value":…} to
    // `events` when one is given.
    explicit SavedValues(std::filesystem::path folder, EventLog* events = nullptr);
    ~SavedValues();
    SavedValues(const SavedValues&) = delete;
    SavedValues& operator=(const SavedValues&) = delete;

    // True when the value is durable on the disk. False (with one log line) when the value could
    // not be written; it is still kept, and loads return it, until the game closes.
    bool SaveInt(std::string_view key, int value);
    // Non-finite values are refused: the file format cannot hold them.
    bool SaveFloat(std::string_view key, float value);
    // Text must be UTF-8; anything else is refused.
    bool SaveText(std::string_view key, std::string_view value);

    int LoadInt(std::string_view key, int fallback = 0) const;
    float LoadFloat(std::string_view key, float fallback = 0) const;
    std::string LoadText(std::string_view key, std::string_view fallback = {}) const;

    bool HasKey(std::string_view key) const;

    const std::filesystem::path& File() const { return file_; }
    // False when another store holds the folder, so that saves last only for this run.
    bool Writable() const { return !sharedFolder_; }

  private:
    void Lock(const std::filesystem::path& folder);
    void Read();
    void SetAside(std::string_view reason);
    bool Save(std::string_view key, nlohmann::ordered_json value);
    const nlohmann::ordered_json* Find(std::string_view key) const;

    std::filesystem::path file_;
    EventLog* events_;
    int lock_ = -1;
    bool sharedFolder_ = false;
    nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
};

}  // namespace engine::services
