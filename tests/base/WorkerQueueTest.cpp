// The worker queue: one thread keeps the posting order; a wide queue really runs its jobs side by
// side, starts only the threads a burst needs, and drops what has not started when it goes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/base/WorkerQueue.h"

using eng::WorkerQueue;

namespace {

/// Opens once `count` parties have arrived, or after a few seconds (so a broken queue fails, not hangs).
class Gate {
public:
    explicit Gate(int count) : left_(count) {}
    /// True when every party arrived in time.
    bool arriveAndWait() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (--left_ <= 0) open_.notify_all();
        return open_.wait_for(lock, std::chrono::seconds(5), [&] { return left_ <= 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable open_;
    int left_;
};

}  // namespace

TEST(WorkerQueueTest, OneThreadRunsJobsInTheOrderPosted) {
    WorkerQueue queue;
    std::vector<int> order;
    std::mutex m;
    for (int i = 0; i < 50; ++i)
        queue.post([&, i] {
            std::lock_guard<std::mutex> lock(m);
            order.push_back(i);
        });
    queue.waitIdle();
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[size_t(i)], i);
    EXPECT_EQ(queue.startedThreads(), 1);
    EXPECT_EQ(queue.pending(), 0u);
}

TEST(WorkerQueueTest, AWideQueueRunsItsJobsAtTheSameTimeOnThreadsOfTheirOwn) {
    WorkerQueue queue({}, 4);
    Gate gate(4);
    std::atomic<int> met{0};
    std::mutex m;
    std::set<std::thread::id> threads;
    for (int i = 0; i < 4; ++i)
        queue.post([&] {
            {
                std::lock_guard<std::mutex> lock(m);
                threads.insert(std::this_thread::get_id());
            }
            if (gate.arriveAndWait()) ++met;
        });
    queue.waitIdle();
    EXPECT_EQ(met.load(), 4) << "all four jobs were running at once";
    EXPECT_EQ(threads.size(), 4u);
    EXPECT_EQ(queue.startedThreads(), 4);
}

TEST(WorkerQueueTest, StartsNoMoreThreadsThanItsJobsNeedNorThanItsLimit) {
    WorkerQueue single({}, 4);
    single.post([] {});
    single.waitIdle();
    single.post([] {});  // the first thread is idle again and takes it
    single.waitIdle();
    EXPECT_EQ(single.startedThreads(), 1);

    WorkerQueue burst({}, 3);
    std::atomic<int> ran{0};
    for (int i = 0; i < 40; ++i)
        burst.post([&] {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            ++ran;
        });
    burst.waitIdle();
    EXPECT_EQ(ran.load(), 40);
    EXPECT_LE(burst.startedThreads(), 3);
}

TEST(WorkerQueueTest, GoingAwayDropsJobsNotStartedAndRunsEachThreadsExit) {
    std::atomic<int> ran{0}, exits{0};
    {
        WorkerQueue queue([&] { ++exits; }, 2);
        Gate started(3);  // both threads inside a job, and the test
        for (int i = 0; i < 2; ++i)
            queue.post([&] {
                started.arriveAndWait();
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                ++ran;
            });
        for (int i = 0; i < 20; ++i) queue.post([&] { ++ran; });
        ASSERT_TRUE(started.arriveAndWait());
    }
    EXPECT_EQ(ran.load(), 2) << "the two running jobs finish; the twenty queued ones never start";
    EXPECT_EQ(exits.load(), 2);
}

TEST(WorkerQueueTest, ThreadsForABurstLeaveTheMainThreadACoreAndStayUnderTheCap) {
    const int hardware = int(std::thread::hardware_concurrency());
    for (int jobs : {1, 2, 3, 8, 100}) {
        SCOPED_TRACE(jobs);
        const int n = WorkerQueue::threadsFor(jobs);
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 4);
        EXPECT_LE(n, jobs);
        if (hardware > 1) {
            EXPECT_LE(n, hardware - 1);
        }
    }
    EXPECT_EQ(WorkerQueue::threadsFor(0), 1) << "never no thread at all";
}
