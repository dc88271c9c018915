/*
 * Sends each event to two places that fail independently: a file with one JSON object per line,
 * and the event log when there is one. A null file_ means the file is out of use, and events then
 * skip straight to the log.
 */
#include "engine/services/Analytics.h"

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace engine::services {

Analytics::Analytics(const std::filesystem::path& folder, EventLog* events)
    : path_(folder / kFileName), events_(events) {
    std::string problem;
    file_ = OpenRegularFileToAppend(path_, problem);
    if (!file_) {
        LogWarning("{} {}; analytics events reach only the event log this run.", path_.string(),
                   problem);
    }
}

Analytics::~Analytics() {
    if (file_) std::fclose(file_);
}

void Analytics::LogEvent(std::string_view name, std::string_view parameter,
                         std::string_view value) {
    nlohmann::ordered_json fields{{"name", std::string(name)},
                                  {"param", std::string(parameter)},
                                  {"value", std::string(value)}};
    if (file_) {
        // Text from the game could carry broken UTF-8; a replacement character beats losing the
        // whole event.
        std::string line = fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        line += '\n';
        if (std::fputs(line.c_str(), file_) < 0 || std::fflush(file_) != 0) {
            LogWarning(
                "Cannot write {} ({}); analytics events reach only the event log from now "
                "on.",
                path_.string(), std::strerror(errno));
            std::fclose(file_);
            // Cleared so that neither the next event nor the destructor touches the closed file.
            // The current event still goes to the event log below.
            file_ = nullptr;
        }
    }
    if (events_) events_->Write("analytics", fields);
}

}  // namespace engine::services
