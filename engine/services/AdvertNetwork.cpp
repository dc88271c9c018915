/*
 * Simulates advert loads on one background thread. StartLoad queues a Job and hands back a
 * function; calling that function hurries the job, blocks until the thread has settled it and
 * reports the result. The job flags, the queue and the stop flag are guarded by a single mutex:
 * one condition variable brings news to the thread, the other brings results back. Destruction
 * settles whatever is still queued as cancelled.
 */
#include "engine/services/AdvertNetwork.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>

namespace engine::services {

using SteadyClock = std::chrono::steady_clock;

struct AdvertNetwork::Job {
    SteadyClock::time_point ready;
    bool hurry = false;
    bool done = false;
    bool cancelled = false;
    bool filled = false;
};

struct AdvertNetwork::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    std::deque<std::shared_ptr<Job>> jobs;
    bool stop = false;
    std::mt19937_64 random;
    double fillRate;

    Worker(std::uint64_t seed, double fill) : random(seed), fillRate(fill) {}

    void Run() {
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [&] { return stop || !jobs.empty(); });
            if (stop) break;
            // The job stays at the front while its delay runs, so a stop during the wait still
            // finds it in the queue and cancels it below.
            std::shared_ptr<Job> job = jobs.front();
            wake.wait_until(lock, job->ready, [&] { return stop || job->hurry; });
            if (stop) break;
            jobs.pop_front();
            // 53 random bits as a fraction in [0, 1): fill 0 never loads and fill 1 always does,
            // the same on every standard library.
            double draw = static_cast<double>(random() >> 11) * 0x1.0p-53;
            // With a fillRate of 0.25, a draw of 0.1 fills and a draw of 0.25 does not.
            job->filled = draw < fillRate;
            job->done = true;
            finished.notify_all();
        }
        for (auto& job : jobs) {
            job->done = true;
            job->cancelled = true;
        }
        jobs.clear();
        finished.notify_all();
    }
};

AdvertNetwork::AdvertNetwork(AdvertSettings settings, MainThreadQueue& queue, Clock unscaledNow,
                             std::uint64_t seed, EventLog* events)
    : settings_(std::move(settings)),
      queue_(queue),
      now_(std::move(unscaledNow)),
      events_(events),
      worker_(std::make_shared<Worker>(seed, settings_.fillRate)),
      thread_([worker = worker_] { worker->Run(); }) {}

AdvertNetwork::~AdvertNetwork() {
    {
        // Set under the mutex, so the thread cannot test stop, miss the notification and then
        // sleep on.
        std::lock_guard lock(worker_->mutex);
        worker_->stop = true;
    }
    worker_->wake.notify_all();
    thread_.join();
}

AdvertNetwork::Outcome AdvertNetwork::StartLoad() {
    auto job = std::make_shared<Job>();
    job->ready = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                          std::chrono::duration<double>(settings_.loadDelay));
    {
        std::lock_guard lock(worker_->mutex);
        worker_->jobs.push_back(job);
    }
    worker_->wake.notify_all();
    // Shared ownership of the worker state and the job keeps this callable after the network is
    // gone.
    return [worker = worker_, job]() -> std::optional<bool> {
        std::unique_lock lock(worker->mutex);
        job->hurry = true;
        worker->wake.notify_all();
        worker->finished.wait(lock, [&] { return job->done; });
        if (job->cancelled) return std::nullopt;
        return job->filled;
    };
}

}  // namespace engine::services
