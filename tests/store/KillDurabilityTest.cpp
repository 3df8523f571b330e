// A set that has returned survives the process being killed with SIGKILL at any moment: a child writes
// counter=1..N to a real file and reports each returned set over a pipe until the parent kills it.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "engine/store/KeyValueStore.h"
#include "store/StoreTestSupport.h"

namespace {

using eng::KeyValueStore;
using storetest::TempDir;
using Clock = std::chrono::steady_clock;

constexpr const char* kCounter = "__counter__key__";
constexpr const char* kEcho = "__echo__key__";  // written after the counter, so it trails it by at most one

// Writes in clumps with pauses, like frames, so the worker checkpoints and restarts the log while the
// kill can land.
[[noreturn]] void childWrites(const std::string& dir, int reportFd) {
    KeyValueStore::Options options;
    options.commitsPerCheckpoint = 64;
    options.checkpointInterval = std::chrono::milliseconds(20);
    KeyValueStore store(options);
    if (!store.open(dir)) _exit(2);
    if (store.takeRecoveryNotice()) _exit(3);
    int i = store.getInt(kCounter, 0);
    for (;;) {
        ++i;
        store.setInt(kCounter, i);
        store.setString(kEcho, std::to_string(i));
        if (write(reportFd, &i, sizeof i) != sizeof i) _exit(4);
        if (i % 40 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(6));
    }
}

// Reads the child's reports until `until` (or the first one, with `untilFirst`), returning the last
// value seen, or `last` if none arrived.
int readReports(int fd, Clock::time_point until, int last, bool untilFirst = false) {
    char buf[4096];
    size_t have = 0;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left < 0) left = 0;
        pollfd p{fd, POLLIN, 0};
        int ready = poll(&p, 1, static_cast<int>(left));
        if (ready <= 0) return last;
        ssize_t n = read(fd, buf + have, sizeof buf - have);
        if (n <= 0) return last;  // the child is gone and the pipe drained
        have += static_cast<size_t>(n);
        size_t whole = have / sizeof(int) * sizeof(int);
        if (whole > 0) std::memcpy(&last, buf + whole - sizeof(int), sizeof(int));
        std::memmove(buf, buf + whole, have - whole);
        have -= whole;
        if (untilFirst && whole > 0) return last;
    }
}

TEST(StoreDurability, EverySetThatReturnedSurvivesSigkill) {
    TempDir dir;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // From a moment inside the first sets to well past several checkpoints.
    std::uniform_int_distribution<int> killAfterUs(0, 150000);

    int confirmed = 0;  // the last value a child reported as returned
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        fflush(nullptr);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            childWrites(dir.path(), fds[1]);
        }
        close(fds[1]);

        int last = readReports(fds[0], Clock::now() + std::chrono::seconds(10), confirmed, true);
        // Now sets are flowing (the first report came in, or the wait ran out and the checks below fail).
        const int firstSeen = last;
        last = readReports(fds[0], Clock::now() + std::chrono::microseconds(killAfterUs(rng)), last);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        last = readReports(fds[0], Clock::now() + std::chrono::seconds(5), last);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself (exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";
        ASSERT_GT(firstSeen, confirmed) << "the child never reported a set";

        KeyValueStore store;
        ASSERT_TRUE(store.open(dir.path()));
        EXPECT_FALSE(store.takeRecoveryNotice()) << "a killed writer left a file the store took for damaged";
        const int stored = store.getInt(kCounter, 0);
        EXPECT_GE(stored, last) << "a set that had returned was lost";
        EXPECT_LE(stored, last + 1) << "more was stored than the child ever wrote";
        const std::string echo = store.getString(kEcho, "");
        EXPECT_TRUE(echo == std::to_string(stored) || echo == std::to_string(stored - 1))
            << "commits landed out of order: counter " << stored << ", echo " << echo;
        store.close();
        confirmed = last;
    }
    EXPECT_GT(confirmed, 0);
}

}  // namespace
