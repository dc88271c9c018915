/*
 * Keeps tasks in a map ordered by due time, then by posting number; Pump takes the due ones out
 * under the lock and runs them after releasing it.
 */
#include "engine/services/MainThreadQueue.h"

#include "engine/core/Log.h"

#include <exception>
#include <vector>

namespace engine::services {

void MainThreadQueue::PostAt(double due, Task task) {
    std::lock_guard lock(mutex_);
    tasks_.emplace(std::pair(due, nextSequence_++), std::move(task));
}

void MainThreadQueue::Post(Task task) {
    std::lock_guard lock(mutex_);
    tasks_.emplace(std::pair(lastPump_, nextSequence_++), std::move(task));
}

void MainThreadQueue::Pump(double unscaledNow) {
    std::vector<Task> due;
    {
        std::lock_guard lock(mutex_);
        lastPump_ = unscaledNow;
        // At time 5.0, keys (3.0, 7) and (5.0, 2) are taken and (5.1, 1) stays.
        auto end = tasks_.begin();
        while (end != tasks_.end() && end->first.first <= unscaledNow) ++end;
        for (auto it = tasks_.begin(); it != end; ++it) due.push_back(std::move(it->second));
        tasks_.erase(tasks_.begin(), end);
    }
    // Run unlocked, since a task may post again and the mutex is not recursive.
    for (Task& task : due) {
        try {
            task();
        } catch (const std::exception& e) {
            LogError("A service notification stopped early: {}", e.what());
        }
    }
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace engine::services
