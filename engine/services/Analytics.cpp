#include "engine/services/Analytics.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace engine::services {

Analytics::Analytics(const std::filesystem::path& folder, EventLog* events) : events_(events) {
    const std::filesystem::path path = folder / kFileName;
    file_ = std::fopen(path.c_str(), "ae");
    if (!file_) {
        LogWarning("Cannot open {} ({}); analytics events reach only the event log this run.",
                   path.string(), std::strerror(errno));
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
        std::fputs(line.c_str(), file_);
        std::fflush(file_);
    }
    if (events_) events_->Write("analytics", fields);
}

}  // namespace engine::services
