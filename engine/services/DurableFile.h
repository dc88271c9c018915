#pragma once
// Replacing a file so that a crash, a killed process or a power cut at any moment leaves either
// the old contents or the new, never a mix and never an empty file.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::services {

struct WriteOutcome {
    bool ok = false;
    std::string error;  // What failed and why, when !ok.
};

// Writes `<file>.tmp` beside the file, syncs it to the disk, renames it over the file and syncs
// the folder, so the new contents are durable when this returns ok. On failure the old file is
// untouched and the temporary file is removed.
WriteOutcome WriteFileDurably(const std::filesystem::path& file, std::string_view bytes);

// The temporary file WriteFileDurably uses for `file`.
std::filesystem::path TemporaryFileFor(const std::filesystem::path& file);

}  // namespace engine::services
