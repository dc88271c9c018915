#pragma once
// The event log of a run: one JSON object per line, {"t": game time, "frame": n, "kind": ...}.
// Headless runs and tests read it to see what the player would have seen and heard. The same
// seed, script and content give the same log byte for byte, so nothing here reads a wall clock.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class EventLog {
  public:
    struct Stamp {
        double time = 0;  // Scaled game time since start, in seconds.
        std::uint64_t frame = 0;
    };
    using Clock = std::function<Stamp()>;

    EventLog() = default;

    // Lines go to the file (not owned) when one is set, and are always kept in memory so that
    // tests and the play-script runner can look back over them.
    void SetOutput(std::FILE* out);
    // The error (an errno value) of the first line the file did not take, or 0; lines after it
    // are kept in memory only. A run reports it rather than end as if the log were whole.
    int OutputError() const;
    void SetClock(Clock clock);

    // Writes {"t":…,"frame":…,"kind":kind, …fields}. Fields keep the order they were given in.
    void Write(std::string_view kind,
               const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());

    // Every line written so far, without the trailing newline.
    std::vector<std::string> Lines() const;
    std::size_t Size() const;
    // Lines from index `from` on whose kind matches; parsed, for assertions.
    std::vector<nlohmann::ordered_json> Find(std::string_view kind, std::size_t from = 0) const;

    void Clear();

  private:
    mutable std::mutex mutex_;
    std::FILE* out_ = nullptr;
    int outputError_ = 0;
    Clock clock_;
    std::vector<std::string> lines_;
};

}  // namespace engine
