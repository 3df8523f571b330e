// The background job threads.
#include "engine/base/WorkerQueue.h"

#include <algorithm>

namespace eng {

WorkerQueue::WorkerQueue(std::function<void()> onThreadExit, int threads)
    : onThreadExit_(std::move(onThreadExit)), maxThreads_(std::max(1, threads)) {}

WorkerQueue::~WorkerQueue() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        if (t.joinable()) t.join();
}

int WorkerQueue::threadsFor(int jobs, int cap) {
    const int hardware = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency() may say 0 when it cannot tell: one worker then.
    return std::max(1, std::min({jobs, hardware - 1, cap}));
}

void WorkerQueue::post(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
        // A job that finds no idle thread gets a new one while there is room, so a burst of decodes
        // spreads over the cores and a single load costs one thread.
        if (int(jobs_.size()) > int(threads_.size()) - busy_ && int(threads_.size()) < maxThreads_)
            threads_.emplace_back([this] { run(); });
    }
    wake_.notify_one();
}

size_t WorkerQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return jobs_.size() + size_t(busy_);
}

int WorkerQueue::startedThreads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return int(threads_.size());
}

void WorkerQueue::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [&] { return jobs_.empty() && busy_ == 0; });
}

void WorkerQueue::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (stopping_) break;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            ++busy_;
        }
        job();
        job = nullptr;  // what the job captured goes before the queue counts it done
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --busy_;
        }
        idle_.notify_all();
    }
    if (onThreadExit_) onThreadExit_();
}

}  // namespace eng
