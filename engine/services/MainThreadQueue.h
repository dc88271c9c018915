#pragma once
// Notifications from services (an advert loaded, the advertising id found) reach the game only
// here: the frame loop pumps the queue between frames with the current unscaled time, so every
// callback runs on the main thread, at a moment that depends on game time alone. That is what
// keeps a headless run's log the same byte for byte however fast the machine is.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

namespace engine::services {

class MainThreadQueue {
  public:
    using Task = std::function<void()>;

    // Runs `task` at the first pump whose time has reached `due` (unscaled seconds). Any thread.
    void PostAt(double due, Task task);
    // Runs `task` at the next pump.
    void Post(Task task);

    // Runs every task that is due by `unscaledNow`, earliest first and, among equals, in the
    // order they were posted. A task posted while pumping waits for the next pump. A task that
    // throws is logged and the others still run.
    void Pump(double unscaledNow);

    std::size_t Pending() const;

  private:
    mutable std::mutex mutex_;
    std::map<std::pair<double, std::uint64_t>, Task> tasks_;
    std::uint64_t nextSequence_ = 0;
    // Post() files a task under the last pump's time, so it runs at the next pump and still
    // after anything that was due earlier.
    double lastPump_ = 0;
};

}  // namespace engine::services
