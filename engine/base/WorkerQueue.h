// Background threads that run posted jobs. With one thread (the default) jobs run in the order they
// were posted; with more, they start in that order but may finish in any. Loaders use it to decode
// and parse off the main thread; the job itself hands its result back through MainThreadQueue::post.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class WorkerQueue {
public:
    /// `onThreadExit` runs on each worker thread just before it ends (per-thread clean-up). Up to
    /// `threads` (at least 1) threads run jobs; they start as jobs arrive that find all others busy.
    explicit WorkerQueue(std::function<void()> onThreadExit = {}, int threads = 1);
    /// Drops the jobs not started yet, lets the running ones finish, joins the threads.
    ~WorkerQueue();
    WorkerQueue(const WorkerQueue&) = delete;
    WorkerQueue& operator=(const WorkerQueue&) = delete;

    /// Queues a job; thread-safe.
    void post(std::function<void()> job);
    /// Jobs queued or running.
    size_t pending() const;
    /// Blocks until every posted job has run (tests and shutdown).
    void waitIdle();
    /// The most threads this queue runs.
    int maxThreads() const { return maxThreads_; }
    /// Threads started so far (never more than maxThreads()).
    int startedThreads() const;

    /// Threads for decoding a burst of `jobs` independent jobs: one per job, at most one fewer than
    /// the hardware has (the main thread keeps a core) and at most `cap`; at least 1.
    static int threadsFor(int jobs, int cap = 4);

private:
    void run();

    std::function<void()> onThreadExit_;
    const int maxThreads_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    int busy_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace eng
