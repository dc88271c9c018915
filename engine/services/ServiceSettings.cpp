/*
 * Turns the JSON text of a settings file into a ServiceSettings or throws one SettingsError.
 * LoadServiceSettings reads the bytes for ParseServiceSettings, which judges the document as a
 * whole and passes its sections to ReadLinks and ReadAdverts. For a bad value those two add a line
 * to a shared list of problems and go on, storing just the values that pass. The settings are
 * returned only when that list is still empty, so a caller never receives them half filled.
 */
#include "engine/services/ServiceSettings.h"

#include "engine/core/JsonText.h"
#include "engine/core/RegularFile.h"
#include "engine/services/LinkOpener.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <set>

namespace engine::services {

namespace {

using Json = nlohmann::json;

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) {
        if (!joined.empty()) joined += '\n';
        joined += line;
    }
    return joined;
}

void ReadLinks(const Json& links, std::string_view source, ServiceSettings& settings,
               std::vector<std::string>& problems) {
    if (!links.is_object()) {
        problems.push_back(
            fmt::format("{}: \"links\" must be an object from name to address", source));
        return;
    }
    for (const auto& [name, address] : links.items()) {
        if (!address.is_string()) {
            problems.push_back(fmt::format("{}: link \"{}\" must be text", source, name));
            continue;
        }
        const auto& text = address.get_ref<const std::string&>();
        // Empty text skips RefuseLink and is stored, so a file can name a link and leave it unset
        // without that counting as a problem.
        if (!text.empty()) {
            if (auto reason = RefuseLink(text)) {
                problems.push_back(
                    fmt::format("{}: link \"{}\" ({}): {}", source, name, text, *reason));
                continue;
            }
        }
        settings.links.emplace(name, text);
    }
}

void ReadAdverts(const Json& adverts, std::string_view source, AdvertSettings& settings,
                 std::vector<std::string>& problems) {
    if (!adverts.is_object()) {
        problems.push_back(fmt::format("{}: \"adverts\" must be an object", source));
        return;
    }
    static const std::set<std::string> known{"interstitial_unit_id", "fill_rate", "load_delay"};
    // A misspelt key gives two problems: "fillrate" is unknown here, and "fill_rate" is missing
    // further down.
    for (const auto& [key, value] : adverts.items()) {
        if (!known.contains(key)) {
            problems.push_back(fmt::format(
                "{}: unknown advert setting \"{}\" (known: interstitial_unit_id, fill_rate, "
                "load_delay)",
                source, key));
        }
    }
    auto missing = [&](const char* key) {
        problems.push_back(fmt::format("{}: advert setting \"{}\" is missing", source, key));
    };

    // The key is checked first because [] on a const object requires it to exist; is_string
    // likewise stands before get_ref, which throws for another type.
    if (!adverts.contains("interstitial_unit_id")) {
        missing("interstitial_unit_id");
    } else if (const Json& unit = adverts["interstitial_unit_id"];
               !unit.is_string() || unit.get_ref<const std::string&>().empty()) {
        problems.push_back(
            fmt::format("{}: \"interstitial_unit_id\" must be text, not empty", source));
    } else {
        settings.interstitialUnitId = unit.get<std::string>();
    }

    // Both ends are allowed: 0 and 1 pass, 1.5 does not. Negating the "inside" test also refuses a
    // NaN, for which both comparisons are false.
    if (!adverts.contains("fill_rate")) {
        missing("fill_rate");
    } else if (const Json& fill = adverts["fill_rate"];
               !fill.is_number() || !(fill.get<double>() >= 0 && fill.get<double>() <= 1)) {
        problems.push_back(fmt::format("{}: \"fill_rate\" must be a number from 0 to 1, not {}",
                                       source, fill.dump()));
    } else {
        settings.fillRate = fill.get<double>();
    }

    // There is no upper limit except that the number be finite: 0 and 2.5 pass, -1 does not.
    if (!adverts.contains("load_delay")) {
        missing("load_delay");
    } else if (const Json& delay = adverts["load_delay"]; !delay.is_number() ||
                                                          !(delay.get<double>() >= 0) ||
                                                          !std::isfinite(delay.get<double>())) {
        problems.push_back(fmt::format("{}: \"load_delay\" must be seconds, 0 or more, not {}",
                                       source, delay.dump()));
    } else {
        settings.loadDelay = delay.get<double>();
    }
}

}  // namespace

std::string ServiceSettings::Link(std::string_view name) const {
    auto found = links.find(name);
    return found == links.end() ? std::string() : found->second;
}

// The base class is built before the member, so JoinLines reads the list while it is still whole,
// and only then is it moved into problems_.
SettingsError::SettingsError(std::vector<std::string> problems)
    : std::runtime_error(JoinLines(problems)), problems_(std::move(problems)) {}

ServiceSettings ParseServiceSettings(std::string_view text, std::string_view source) {
    Json document;
    if (auto bad = ParseJsonText(text, document))
        throw SettingsError({fmt::format("{}:{}: bad JSON: {}", source, bad->line, bad->message)});
    // Without an object there are no sections to look into, so this throws at once, as bad JSON
    // does; later problems are collected instead.
    if (!document.is_object()) {
        throw SettingsError({fmt::format("{}: must be one JSON object", source)});
    }

    ServiceSettings settings;
    std::vector<std::string> problems;
    for (const auto& [key, value] : document.items()) {
        if (key != "links" && key != "adverts") {
            problems.push_back(
                fmt::format("{}: unknown section \"{}\" (known: links, adverts)", source, key));
        }
    }
    // The document is not const, so [] with an absent key would insert a null member, and a
    // missing section would be reported as one of the wrong type.
    if (document.contains("links")) {
        ReadLinks(document["links"], source, settings, problems);
    } else {
        problems.push_back(fmt::format("{}: section \"links\" is missing", source));
    }
    if (document.contains("adverts")) {
        ReadAdverts(document["adverts"], source, settings.adverts, problems);
    } else {
        problems.push_back(fmt::format("{}: section \"adverts\" is missing", source));
    }
    if (!problems.empty()) throw SettingsError(std::move(problems));
    return settings;
}

ServiceSettings LoadServiceSettings(const std::filesystem::path& file) {
    FileRead read = ReadRegularFile(file);
    if (!read.ok()) throw SettingsError({fmt::format("{}: {}", file.string(), read.problem)});
    return ParseServiceSettings(read.bytes, file.string());
}

}  // namespace engine::services
