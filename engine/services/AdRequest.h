#pragma once
// What an advert request carries besides its unit: named extras, such as "npa" = "1" for
// non-personalised adverts when the player has declined consent.

#include <map>
#include <string>
#include <utility>

namespace engine::services {

class AdRequest {
  public:
    using Extras = std::map<std::string, std::string>;

    class Builder {
      public:
        // A later value under the same key replaces the earlier one.
        Builder& AddExtra(std::string key, std::string value) {
            extras_[std::move(key)] = std::move(value);
            return *this;
        }
        AdRequest Build() const { return AdRequest(extras_); }

      private:
        Extras extras_;
    };

    AdRequest() = default;
    const Extras& GetExtras() const { return extras_; }

  private:
    explicit AdRequest(Extras extras) : extras_(std::move(extras)) {}

    Extras extras_;
};

}  // namespace engine::services
