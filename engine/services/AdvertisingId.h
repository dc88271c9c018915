#pragma once
// The advertising identifier: on desktop, a random id made once and kept in the data folder, so
// that an advert network sees the same player from run to run. It identifies a person, so no log
// ever shows it whole.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::services {

class AdvertisingId {
  public:
    static constexpr std::string_view kFileName = "advertising-id";

    explicit AdvertisingId(std::filesystem::path folder);

    // The kept id, made and kept on first use. When it cannot be kept, a fresh one serves this run
    // (logged once).
    const std::string& Get();

  private:
    std::filesystem::path file_;
    std::string id_;
};

// The first characters of an id and an ellipsis: enough to tell two ids apart in a log.
std::string ShortenedId(std::string_view id);

// Whether `text` is an id as AdvertisingId makes them: 36 characters, lower-case hex digits in
// groups of 8-4-4-4-12.
bool IsAdvertisingId(std::string_view text);

}  // namespace engine::services
