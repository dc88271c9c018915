#pragma once
// Reading and appending to files a person can reach: anything may sit at the name. Only a regular
// file is used, and it is opened without blocking, so a named pipe at the name cannot hang the
// game and a folder or a device at it reads as a clear problem instead of as empty or endless
// input. Reads are bounded, so a huge file is refused rather than read into memory.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

namespace engine {

struct FileRead {
    enum class Status { Read, Missing, Refused };
    Status status = Status::Missing;
    std::string bytes;
    // Why the file was not read, as the end of a sentence that starts with its name: "is a
    // folder, not a file", "cannot be read (Permission denied)". Empty when it was read.
    std::string problem;

    bool ok() const { return status == Status::Read; }
};

// Content files (scenes, prefabs, tables, settings) and the player's files stay far below this.
inline constexpr std::size_t kMaxReadBytes = 64u << 20;

FileRead ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes = kMaxReadBytes);

// Opens `path` for appending, creating it when absent; null with `problem` set (as above) when
// something other than a regular file is there or it cannot be opened.
std::FILE* OpenRegularFileToAppend(const std::filesystem::path& path, std::string& problem);

}  // namespace engine
