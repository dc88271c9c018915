#pragma once
// The services' settings, from content/settings.json: the web links the game opens and the
// advert unit with its fill rate and load delay. See content/SETTINGS.md for the file.

#include "engine/services/AdvertSettings.h"

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::services {

struct ServiceSettings {
    // The link the store-review request opens on desktop, when set.
    static constexpr std::string_view kStoreReviewLink = "store_review";

    // Link name to http or https address; an empty address means the link is not set.
    std::map<std::string, std::string, std::less<>> links;
    AdvertSettings adverts;

    // The address of a link, or "" when it is absent or not set.
    std::string Link(std::string_view name) const;
};

// Every problem in a settings file, one per line, so that one attempt shows all there is to fix.
class SettingsError : public std::runtime_error {
  public:
    explicit SettingsError(std::vector<std::string> problems);
    const std::vector<std::string>& Problems() const { return problems_; }

  private:
    std::vector<std::string> problems_;
};

// Reads and checks the file; throws SettingsError naming the file, and the line where the JSON
// itself is broken.
ServiceSettings LoadServiceSettings(const std::filesystem::path& file);

// The same for text already read; `source` names it in the messages.
ServiceSettings ParseServiceSettings(std::string_view text, std::string_view source);

}  // namespace engine::services
