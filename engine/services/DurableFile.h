#pragma once
// Replacing a file so that a crash, a killed process or a power cut at any moment leaves either
// the old contents or the new, never a mix and never an empty file.

#include <filesystem>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace engine::services {

struct WriteOutcome {
    bool ok = false;
    std::string error;  // What failed and why, when !ok.
};

// Writes a new temporary file beside the file, syncs it to the disk, renames it over the file and
// syncs the folder, so the new contents are durable when this returns ok. The temporary file has a
// name of its own for each write and is made only where nothing is, never through a link, so two
// writers never share one and a link planted beside the file cannot redirect the write. On failure
// the old file is untouched and the temporary file is removed. The file is readable by its owner
// alone unless another mode is given (a file the build makes to ship with the game is read by
// whoever plays it).
WriteOutcome WriteFileDurably(const std::filesystem::path& file, std::string_view bytes,
                              mode_t mode = 0600);

// Whether `name` is one of the temporary files WriteFileDurably makes for `file`.
bool IsTemporaryFileFor(const std::filesystem::path& file, const std::filesystem::path& name);

// Removes the temporary files a killed writer of `file` left behind; only for the one writer of
// the file, while no other can be writing it.
void RemoveLeftTemporaryFiles(const std::filesystem::path& file);

}  // namespace engine::services
