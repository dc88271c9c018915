/*
 * Holds the player's values as one JSON object in memory and writes the whole object out on each
 * save. The constructor takes the folder's lock before it reads, because a damaged file may be
 * moved aside only when no other game is using the folder. Typed saves all go through Save, and
 * typed loads through Find. Once sharedFolder_ is set it stays set, and this store neither writes
 * nor renames the values file.
 */
#include "engine/services/SavedValues.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/services/DurableFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <system_error>

namespace engine::services {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// The layout version written into the file, so that a later game can tell an old file from a
// damaged one.
constexpr int kFormat = 1;

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

}  // namespace

SavedValues::SavedValues(fs::path folder, EventLog* events)
    : file_(folder / kFileName), events_(events) {
    Lock(folder);
    Read();
}

SavedValues::~SavedValues() {
    // Closing the descriptor is what releases the lock; the lock file itself stays in the folder.
    if (lock_ >= 0) ::close(lock_);
}

void SavedValues::Lock(const fs::path& folder) {
    const fs::path lock = folder / kLockName;
    // The lock belongs to the open file, not to the process. Without O_CLOEXEC a program started
    // by the game would inherit it and could keep the folder locked after the game has ended.
    // O_NOFOLLOW makes the open fail if the name is a symbolic link.
    lock_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    // A folder where no lock can be made is one where no save can be made either; each save
    // reports that itself.
    if (lock_ < 0) return;
    // LOCK_NB makes a taken lock fail at once instead of holding up the start until the other game
    // closes.
    if (::flock(lock_, LOCK_EX | LOCK_NB) == 0) {
        // Nobody else writes the file now: what a killed writer left half made can go.
        RemoveLeftTemporaryFiles(file_);
        return;
    }
    // Read before close(), which may overwrite errno. Only EWOULDBLOCK means that someone else
    // holds the lock.
    const bool taken = errno == EWOULDBLOCK;
    ::close(lock_);
    lock_ = -1;
    // A file system without locks is no reason to stop saving.
    if (!taken) return;
    sharedFolder_ = true;
    LogError(
        "Another game is using the data folder {}; this one runs without saving, so settings "
        "and progress changed now last only until it closes. Close the other game first, or "
        "give this one a folder of its own with --data-dir DIR.",
        folder.string());
}

void SavedValues::Read() {
    FileRead read = ReadRegularFile(file_);
    // The normal first run: values_ stays an empty object and loads give their fallbacks.
    if (read.status == FileRead::Status::Missing) return;
    if (!read.ok()) {
        SetAside(fmt::format("it {}", read.problem));
        return;
    }
    Json document;
    if (auto bad = ParseJsonText(read.bytes, document)) {
        SetAside(fmt::format("it is not valid JSON: line {}: {}", bad->line, bad->message));
        return;
    }
    // find() and == never throw, whatever the file holds where the format should be.
    const auto format = document.find("format");
    const auto values = document.find("values");
    if (!document.is_object() || format == document.end() || *format != kFormat ||
        values == document.end() || !values->is_object()) {
        SetAside(fmt::format("it does not hold saved values of format {}", kFormat));
        return;
    }
    // Only this object is kept, so other top-level entries in the file are gone after the next
    // save.
    values_ = std::move(*values);
}

void SavedValues::SetAside(std::string_view reason) {
    if (sharedFolder_) {
        LogError(
            "Saved values in {} are damaged ({}); the default settings and progress apply. The "
            "file is left where it is for the other game using the folder.",
            file_.string(), reason);
        return;
    }
    fs::path aside = file_;
    aside += ".corrupt-" + UtcStamp();
    std::error_code error;
    // The stamp counts whole seconds, so two damaged files can get the same one; the name then
    // ends in -2, -3 and so on until it is free. symlink_status also counts a dangling link as
    // taken, which rename would otherwise replace.
    for (int n = 2; fs::exists(fs::symlink_status(aside, error)); ++n) {
        aside = file_;
        aside += fmt::format(".corrupt-{}-{}", UtcStamp(), n);
    }
    if (::rename(file_.c_str(), aside.c_str()) != 0) {
        LogError(
            "Saved values in {} are damaged ({}) and could not be moved aside ({}); the "
            "default settings and progress apply, and the next save replaces the file. Copy "
            "it elsewhere now if you want to keep it.",
            file_.string(), reason, std::strerror(errno));
        return;
    }
    LogError(
        "Saved values in {} were damaged ({}); moved them to {} and started from the default "
        "settings and progress. Nothing is needed to play on; to report it, attach {}.",
        file_.string(), reason, aside.string(), aside.filename().string());
}

bool SavedValues::Save(std::string_view key, Json value) {
    const std::string name(key);
    try {
        // A trial run whose text is thrown away: dump() throws on invalid UTF-8. It has to come
        // before values_ changes, or the bad text would stay there and make later saves of other
        // keys throw too.
        value.dump();
    } catch (const Json::type_error& e) {
        LogError("Refused to save '{}': the text is not valid UTF-8 ({}).", name, e.what());
        return false;
    }
    // Stored before the write, so loads see the new value whatever becomes of the file. This is a
    // copy, as the event record below still needs `value`.
    values_[name] = value;
    WriteOutcome outcome;
    if (sharedFolder_) {
        LogWarning(
            "Did not save '{}': another game is using {}; the value lasts until this game "
            "closes.",
            name, file_.parent_path().string());
    } else {
        const std::string bytes = Json{{"format", kFormat}, {"values", values_}}.dump(2) + "\n";
        outcome = WriteFileDurably(file_, bytes);
    }
    // The shared folder has had its own warning above, so one save does not log twice.
    if (!outcome.ok && !sharedFolder_) {
        LogError(
            "Could not save '{}' to {}: {}. The value is kept until the game closes; free "
            "some disk space or make the folder writable to keep it for good.",
            name, file_.string(), outcome.error);
    }
    if (events_) {
        Json record{{"key", name}, {"value", std::move(value)}};
        // The field appears only when the value did not reach the disk; a record without it was
        // saved durably.
        if (!outcome.ok) record["durable"] = false;
        events_->Write("save", record);
    }
    return outcome.ok;
}

bool SavedValues::SaveInt(std::string_view key, int value) {
    return Save(key, Json(value));
}

bool SavedValues::SaveFloat(std::string_view key, float value) {
    // The JSON library writes NaN and infinity as null, which LoadFloat would answer with its
    // fallback in the next run.
    if (!std::isfinite(value)) {
        LogError("Refused to save '{}': {} is not a finite number.", key, value);
        return false;
    }
    // The shortest text that reads back as this float, so the file and the event log show 0.1
    // rather than the float's exact binary value 0.100000001490116.
    return Save(key, Json(std::stod(fmt::format("{}", value))));
}

bool SavedValues::SaveText(std::string_view key, std::string_view value) {
    return Save(key, Json(std::string(value)));
}

// The pointer leads into values_, which keeps its entries in a vector: a save that adds a key may
// move them, so use the pointer before the next save.
const Json* SavedValues::Find(std::string_view key) const {
    auto found = values_.find(std::string(key));
    return found == values_.end() ? nullptr : &*found;
}

int SavedValues::LoadInt(std::string_view key, int fallback) const {
    const Json* value = Find(key);
    if (!value || !value->is_number_integer()) return fallback;
    // The parser stores non-negative whole numbers as unsigned, while SaveInt stores signed ones,
    // so both kinds turn up here. Read as int64, 18446744073709551615 would become -1 and pass the
    // range check below.
    if (value->is_number_unsigned()) {
        auto n = value->get<std::uint64_t>();
        return n <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                   ? static_cast<int>(n)
                   : fallback;
    }
    // Negative numbers from the file and values saved in this run come here; -3000000000 is below
    // the int range and gives the fallback.
    auto n = value->get<std::int64_t>();
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()
               ? static_cast<int>(n)
               : fallback;
}

float SavedValues::LoadFloat(std::string_view key, float fallback) const {
    const Json* value = Find(key);
    // A saved 2.0 is written as "2.0" and so reads back as a float; a 2 typed into the file by
    // hand is an integer and gives the fallback.
    if (!value || !value->is_number_float()) return fallback;
    // A hand-edited file can hold a number no float can.
    double number = value->get<double>();
    return std::abs(number) <= std::numeric_limits<float>::max() ? static_cast<float>(number)
                                                                 : fallback;
}

std::string SavedValues::LoadText(std::string_view key, std::string_view fallback) const {
    const Json* value = Find(key);
    return value && value->is_string() ? value->get<std::string>() : std::string(fallback);
}

// True whatever the type, so a typed load can still return its fallback for a key that exists.
bool SavedValues::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

}  // namespace engine::services
