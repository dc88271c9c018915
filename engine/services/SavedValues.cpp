#include "engine/services/SavedValues.h"

#include "engine/core/Log.h"
#include "engine/services/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

namespace engine::services {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// The layout version written into the file, so that a later game can tell an old file from a
// damaged one.
constexpr int kFormat = 1;

struct ReadResult {
    std::optional<std::string> bytes;
    std::string error;
};

ReadResult ReadWholeFile(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {std::nullopt, std::strerror(errno)};
    std::string bytes;
    char buffer[16384];
    while (true) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            int error = errno;
            ::close(fd);
            return {std::nullopt, std::strerror(error)};
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return {std::move(bytes), {}};
}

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
    : file_(std::move(folder) / kFileName), events_(events) {
    Read();
}

void SavedValues::Read() {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(file_, error))) return;

    ReadResult read = ReadWholeFile(file_);
    if (!read.bytes) {
        SetAside(fmt::format("it cannot be read: {}", read.error));
        return;
    }
    Json document;
    try {
        document = Json::parse(*read.bytes);
    } catch (const Json::parse_error& e) {
        SetAside(fmt::format("it is not valid JSON: {}", e.what()));
        return;
    }
    if (!document.is_object() || document.value("format", 0) != kFormat ||
        !document.contains("values") || !document["values"].is_object()) {
        SetAside(fmt::format("it does not hold saved values of format {}", kFormat));
        return;
    }
    values_ = std::move(document["values"]);
}

void SavedValues::SetAside(std::string_view reason) {
    fs::path aside = file_;
    aside += ".corrupt-" + UtcStamp();
    std::error_code error;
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
        value.dump();
    } catch (const Json::type_error& e) {
        LogError("Refused to save '{}': the text is not valid UTF-8 ({}).", name, e.what());
        return false;
    }
    values_[name] = value;
    const std::string bytes = Json{{"format", kFormat}, {"values", values_}}.dump(2) + "\n";

    WriteOutcome outcome = WriteFileDurably(file_, bytes);
    if (!outcome.ok) {
        LogError(
            "Could not save '{}' to {}: {}. The value is kept until the game closes; free "
            "some disk space or make the folder writable to keep it for good.",
            name, file_.string(), outcome.error);
    }
    if (events_) {
        Json record{{"key", name}, {"value", std::move(value)}};
        if (!outcome.ok) record["durable"] = false;
        events_->Write("save", record);
    }
    return outcome.ok;
}

bool SavedValues::SaveInt(std::string_view key, int value) {
    return Save(key, Json(value));
}

bool SavedValues::SaveFloat(std::string_view key, float value) {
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

const Json* SavedValues::Find(std::string_view key) const {
    auto found = values_.find(std::string(key));
    return found == values_.end() ? nullptr : &*found;
}

int SavedValues::LoadInt(std::string_view key, int fallback) const {
    const Json* value = Find(key);
    if (!value || !value->is_number_integer()) return fallback;
    if (value->is_number_unsigned()) {
        auto n = value->get<std::uint64_t>();
        return n <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                   ? static_cast<int>(n)
                   : fallback;
    }
    auto n = value->get<std::int64_t>();
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()
               ? static_cast<int>(n)
               : fallback;
}

float SavedValues::LoadFloat(std::string_view key, float fallback) const {
    const Json* value = Find(key);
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

bool SavedValues::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

}  // namespace engine::services
