#include "engine/services/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>
#include <cerrno>
#include <cstring>

namespace engine::services {

namespace fs = std::filesystem;

namespace {

std::string Failure(std::string_view step, const fs::path& path, int error) {
    return fmt::format("{} {}: {}", step, path.string(), std::strerror(error));
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

fs::path TemporaryFileFor(const fs::path& file) {
    fs::path temporary = file;
    temporary += ".tmp";
    return temporary;
}

WriteOutcome WriteFileDurably(const fs::path& file, std::string_view bytes) {
    const fs::path temporary = TemporaryFileFor(file);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return {false, Failure("cannot create", temporary, errno)};

    std::string error;
    if (!WriteAll(fd, bytes)) {
        error = Failure("cannot write", temporary, errno);
    } else if (::fsync(fd) != 0) {
        error = Failure("cannot sync", temporary, errno);
    }
    // Some file systems report a failed write-back only when the file is closed.
    if (::close(fd) != 0 && error.empty()) error = Failure("cannot close", temporary, errno);
    if (error.empty() && ::rename(temporary.c_str(), file.c_str()) != 0) {
        error = Failure("cannot replace", file, errno);
    }
    if (!error.empty()) {
        ::unlink(temporary.c_str());
        return {false, std::move(error)};
    }

    // The rename itself lives in the folder: until the folder is synced, a power cut can bring
    // the old name back.
    fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return {false, Failure("cannot open folder", folder, errno)};
    int syncError = ::fsync(dirFd) == 0 ? 0 : errno;
    ::close(dirFd);
    // EINVAL means the file system cannot sync folders at all; nothing more can be done there.
    if (syncError != 0 && syncError != EINVAL) {
        return {false, Failure("cannot sync folder", folder, syncError)};
    }
    return {true, {}};
}

}  // namespace engine::services
