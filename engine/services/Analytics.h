#pragma once
// The analytics logger: named events with one text parameter, written as JSON lines to
// analytics.jsonl in the data folder and to the run's event log.

#include "engine/core/EventLog.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace engine::services {

class Analytics {
  public:
    static constexpr std::string_view kFileName = "analytics.jsonl";
    // The standard names a level's start and end are reported under, with its name as the
    // standard parameter.
    static constexpr std::string_view kLevelStart = "level_start";
    static constexpr std::string_view kLevelEnd = "level_end";
    static constexpr std::string_view kLevelName = "level_name";

    // Appends to `folder`/analytics.jsonl. When the file cannot be opened or written (a full
    // disk), that is logged once and events still reach the event log.
    explicit Analytics(const std::filesystem::path& folder, EventLog* events = nullptr);
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // {"name":…,"param":…,"value":…} to the file, and with "kind":"analytics" to the event log.
    void LogEvent(std::string_view name, std::string_view parameter, std::string_view value);

  private:
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    EventLog* events_;
};

}  // namespace engine::services
