/*
 * Opens a path without blocking, checks through the open descriptor that it is a regular file, and
 * only then reads it or wraps it for appending. Descriptor owns the raw descriptor, so early
 * returns close it. Failures come back as text that completes a sentence beginning with the file's
 * name; nothing here logs.
 */
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace engine {

namespace {

// Expects a mode already known not to be a regular file; whatever is no folder, pipe or socket is
// called a device.
std::string NotAFile(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a named pipe, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    return "is a device, not a file";
}

// A file descriptor closed on every path out.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Gives up ownership: the destructor then sees -1 and closes nothing.
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

}  // namespace

FileRead ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    FileRead result;
    // O_NOCTTY keeps a terminal at this path from becoming the controlling terminal, and O_CLOEXEC
    // keeps the descriptor out of programs started by exec.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        // A file in a folder that is not there, or is a file itself, is missing too.
        if (errno == ENOENT || errno == ENOTDIR) {
            // The status stays at its default, Missing, so a caller can tell an absent file from a
            // refused one.
            result.problem = "is missing";
            return result;
        }
        result.status = FileRead::Status::Refused;
        result.problem = fmt::format("cannot be read ({})", std::strerror(errno));
        return result;
    }
    // Set ahead of the checks so that every early return below counts as a refusal; only the end
    // of the read loop changes it to Read.
    result.status = FileRead::Status::Refused;
    struct stat info {};
    // Asks about the descriptor, not the path, so the answer holds for the file being read even if
    // the name is replaced meanwhile.
    if (::fstat(fd.get(), &info) != 0) {
        result.problem = fmt::format("cannot be read ({})", std::strerror(errno));
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.problem = NotAFile(info.st_mode);
        return result;
    }
    const std::string tooLarge =
        maxBytes >= (1u << 20)
            ? fmt::format("is larger than the {} MB a file of the game may be", maxBytes >> 20)
            : fmt::format("is larger than the {} bytes such a file may be", maxBytes);
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        result.problem = tooLarge;
        return result;
    }
    // Collected apart from `result`, so a read that fails halfway returns no partial content.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    while (true) {
        ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            // A signal arrived before any data did; the read is simply repeated.
            if (errno == EINTR) continue;
            result.problem = fmt::format("cannot be read ({})", std::strerror(errno));
            return result;
        }
        // A file that grows while it is read is held to the same bound.
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            result.problem = tooLarge;
            return result;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    result.status = FileRead::Status::Read;
    result.bytes = std::move(bytes);
    return result;
}

// Non-blocking mode serves only the open. Once the file proves regular, F_SETFL with O_APPEND
// alone turns it off again, so later writes through the stream are ordinary ones. `problem` is
// left untouched on success.
std::FILE* OpenRegularFileToAppend(const std::filesystem::path& path, std::string& problem) {
    Descriptor fd(::open(path.c_str(),
                         O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644));
    if (fd.get() < 0) {
        // A named pipe that nobody reads refuses a non-blocking writer this way.
        if (errno == ENXIO)
            problem = "is a named pipe, not a file";
        else if (errno == EISDIR)
            problem = "is a folder, not a file";
        else
            problem = fmt::format("cannot be opened ({})", std::strerror(errno));
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        problem = fmt::format("cannot be opened ({})", std::strerror(errno));
        return nullptr;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = NotAFile(info.st_mode);
        return nullptr;
    }
    ::fcntl(fd.get(), F_SETFL, O_APPEND);
    // On success the stream owns the descriptor and fclose will close it, so it must be released
    // below. On failure ownership stays with `fd`, which closes it.
    std::FILE* file = ::fdopen(fd.get(), "a");
    if (!file) {
        problem = fmt::format("cannot be opened ({})", std::strerror(errno));
        return nullptr;
    }
    fd.release();
    return file;
}

}  // namespace engine
