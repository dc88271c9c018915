/*
 * Checks a link, starts the opener program on it and remembers the process id. Open never waits
 * for the child: finished children are collected, without blocking, at the next Open and in the
 * destructor, so they do not pile up as zombies.
 */
#include "engine/services/LinkOpener.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>

extern char** environ;

namespace engine::services {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char wanted, char c) {
               return std::tolower(static_cast<unsigned char>(c)) == wanted;
           });
}

// A refused link may hold line breaks; quoted as JSON it stays on its one log line.
std::string Quoted(std::string_view text) {
    return nlohmann::json(std::string(text))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::optional<std::string> RefuseLink(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return std::string("only http and https links are opened");
    }
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') {
        return std::string("the link names no host");
    }
    auto bad = std::find_if(url.begin(), url.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        // Compared as unsigned: a signed char holding a UTF-8 byte would be negative and count as
        // a control character.
        return byte <= 0x20 || byte == 0x7f;
    });
    if (bad != url.end()) return std::string("the link holds a space or a control character");
    return std::nullopt;
}

LinkOpener::LinkOpener(std::string program) : program_(std::move(program)) {}

LinkOpener::~LinkOpener() {
    ReapFinished();
}

std::vector<std::string> LinkOpener::Arguments(std::string_view url) const {
    return {program_, std::string(url)};
}

std::optional<pid_t> LinkOpener::Open(std::string_view url) {
    ReapFinished();
    if (auto reason = RefuseLink(url)) {
        LogWarning("Refused to open link {}: {}.", Quoted(url), *reason);
        return std::nullopt;
    }
    std::vector<std::string> arguments = Arguments(url);
    std::vector<char*> argv;
    // These pointers lead into `arguments`, which must stay alive and unchanged until the spawn
    // call returns.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    int error = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (error != 0) {
        LogError("Cannot start {} to open {}: {}. Open the link by hand.", program_, url,
                 std::strerror(error));
        return std::nullopt;
    }
    children_.push_back(pid);
    return pid;
}

void LinkOpener::ReapFinished() {
    // With WNOHANG, 0 means the child is still running, so only those stay listed.
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        pid_t result = waitpid(pid, &status, WNOHANG);
        // A child someone else has already waited for (ECHILD) is gone as well.
        return result != 0;
    });
}

}  // namespace engine::services
