#pragma once
// Opening a web link in the player's browser. A link is outside input (it comes from a settings
// file), so it never passes through a shell: the opener program is started directly with the
// link as its one argument, and only http and https links are let through at all.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::services {

// Why `url` may not be opened, or nothing when it may: it must be an http or https link with a
// host, and free of spaces and control characters (a real link has them percent-encoded).
std::optional<std::string> RefuseLink(std::string_view url);

class LinkOpener {
  public:
    // `program` is looked up through PATH.
    explicit LinkOpener(std::string program = "xdg-open");
    // Reaps the openers that have finished; any still running are left to the system.
    ~LinkOpener();
    LinkOpener(const LinkOpener&) = delete;
    LinkOpener& operator=(const LinkOpener&) = delete;

    // The argument vector Open starts: the program, then the link, whole.
    std::vector<std::string> Arguments(std::string_view url) const;

    // Starts the opener without waiting for it and returns its process id; nothing, with a log
    // line, when the link is refused or the program cannot be started.
    std::optional<pid_t> Open(std::string_view url);

  private:
    void ReapFinished();

    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace engine::services
