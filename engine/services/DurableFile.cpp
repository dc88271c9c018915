#include "engine/services/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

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

constexpr std::string_view kTemporarySuffix = ".tmp-";

}  // namespace

bool IsTemporaryFileFor(const fs::path& file, const fs::path& name) {
    const std::string prefix = file.filename().string() + std::string(kTemporarySuffix);
    const std::string candidate = name.filename().string();
    return candidate.size() == prefix.size() + 6 && candidate.starts_with(prefix);
}

void RemoveLeftTemporaryFiles(const fs::path& file) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (IsTemporaryFileFor(file, it->path())) fs::remove(it->path(), ignored);
    }
}

WriteOutcome WriteFileDurably(const fs::path& file, std::string_view bytes, mode_t mode) {
    // mkostemp makes the file with O_EXCL: it fails rather than open anything already there, a
    // link included.
    std::string name = file.string() + std::string(kTemporarySuffix) + "XXXXXX";
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    const fs::path temporary = name;
    if (fd < 0) return {false, Failure("cannot create", temporary, errno)};

    std::string error;
    if (mode != 0600 && ::fchmod(fd, mode) != 0) {
        error = Failure("cannot set the permissions of", temporary, errno);
    } else if (!WriteAll(fd, bytes)) {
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
