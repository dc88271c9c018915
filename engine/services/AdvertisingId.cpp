/*
 * Makes, checks and keeps one random identifier per data folder. Get answers from memory first,
 * then from the file if its first line has the right form, and otherwise makes a new id and tries
 * to store it.
 */
#include "engine/services/AdvertisingId.h"

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/services/DurableFile.h"

#include <algorithm>
#include <array>
#include <random>

namespace engine::services {

namespace {

// A version 4 (random) UUID. The id must differ between players, so it comes from the system's
// entropy, never from the run's seed.
std::string MakeId() {
    std::random_device entropy;
    std::array<unsigned char, 16> bytes{};
    for (auto& byte : bytes) byte = static_cast<unsigned char>(entropy() & 0xff);
    // The high four bits become the version, 4: 0xab turns into 0x4b. The next line forces the top
    // two bits to binary 10, so 0xff turns into 0xbf.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    std::string id;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
        id += fmt::format("{:02x}", bytes[i]);
    }
    return id;
}

}  // namespace

bool IsAdvertisingId(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        // Dashes must stand at exactly these four places; upper-case hex is refused.
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string ShortenedId(std::string_view id) {
    // At most a quarter of the text shows, capped at 8 characters: a 36-character id gives 8, a
    // 20-character one gives 5.
    return std::string(id.substr(0, std::min<std::size_t>(id.size() / 4, 8))) + "…";
}

AdvertisingId::AdvertisingId(std::filesystem::path folder) : file_(std::move(folder) / kFileName) {}

const std::string& AdvertisingId::Get() {
    if (!id_.empty()) return id_;
    // The id and its line break; anything longer is not one.
    FileRead read = ReadRegularFile(file_, 64);
    // Without a line break, find returns npos and the whole text is checked.
    const std::string kept = read.bytes.substr(0, read.bytes.find('\n'));
    if (IsAdvertisingId(kept)) {
        id_ = kept;
        LogDebug("Advertising id {} read from {}.", ShortenedId(id_), file_.string());
        return id_;
    }
    // Set before the write, so a failed write still leaves later calls with this same id and is
    // not tried again.
    id_ = MakeId();
    WriteOutcome outcome = WriteFileDurably(file_, id_ + "\n");
    if (outcome.ok) {
        LogDebug("Advertising id {} made and kept in {}.", ShortenedId(id_), file_.string());
    } else {
        LogWarning("Advertising id {} could not be kept ({}); a new one serves this run only.",
                   ShortenedId(id_), outcome.error);
    }
    return id_;
}

}  // namespace engine::services
