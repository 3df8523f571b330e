// Worker-thread checkpoints for the store's WAL file; see WalCheckpointer.h for why.
#include "engine/store/WalCheckpointer.h"

#include <sqlite3.h>

#include "engine/base/Log.h"

namespace eng {

namespace {
sqlite3* asDb(void* p) { return static_cast<sqlite3*>(p); }

bool readsAsWal(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr) != SQLITE_OK) return false;
    bool wal = sqlite3_step(stmt) == SQLITE_ROW &&
               sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal") == 0;
    sqlite3_finalize(stmt);
    return wal;
}
}  // namespace

WalCheckpointer::~WalCheckpointer() { stop(); }

bool WalCheckpointer::start(const std::string& dbPath, int commitsPerCheckpoint,
                            std::chrono::milliseconds interval) {
    ENG_ASSERT(!running(), "stop() the checkpointer before starting it again");
    ENG_ASSERT(commitsPerCheckpoint > 0, "commitsPerCheckpoint must be at least 1");
    sqlite3* db = nullptr;
    // NOMUTEX: this connection is only ever used by the worker thread.
    int rc = sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        ENG_LOGW("store", "checkpoint connection to %s failed (%s); checkpoints fall back to the writer",
                 dbPath.c_str(), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return false;
    }
    // Passive checkpoints never call the busy handler; the timeout only covers opening the WAL while
    // another process is recovering it.
    sqlite3_busy_timeout(db, 1000);
    // A connection that has read nothing does not know the file is in WAL mode, and its checkpoints
    // would do nothing at all; asking for the journal mode reads the header.
    if (!readsAsWal(db)) {
        ENG_LOGW("store", "checkpoint connection to %s does not see a WAL journal (%s); checkpoints fall back to "
                 "the writer", dbPath.c_str(), sqlite3_errmsg(db));
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    path_ = dbPath;
    threshold_ = commitsPerCheckpoint;
    interval_ = interval;
    stopping_ = false;
    pending_.store(0);
    done_.store(0);
    warnedFailure_ = false;
    worker_ = std::thread([this] { run(); });
    return true;
}

void WalCheckpointer::stop() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
    sqlite3_close(asDb(db_));
    db_ = nullptr;
}

void WalCheckpointer::noteCommit() {
    // Only the commit that reaches the threshold wakes the worker; the lock makes the wake-up impossible
    // to lose between the worker's check and its wait.
    if (pending_.fetch_add(1, std::memory_order_relaxed) + 1 == static_cast<std::uint32_t>(threshold_)) {
        std::lock_guard<std::mutex> lock(mutex_);
        wake_.notify_one();
    }
}

void WalCheckpointer::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait_for(lock, interval_, [this] {
            return stopping_ || pending_.load(std::memory_order_relaxed) >= static_cast<std::uint32_t>(threshold_);
        });
        if (stopping_) break;
        if (pending_.load(std::memory_order_relaxed) == 0) continue;
        lock.unlock();
        checkpoint();
        lock.lock();
    }
    lock.unlock();
    // Leaves the writer's close with nothing left to copy, so shutdown stays quick.
    if (pending_.load(std::memory_order_relaxed) > 0) checkpoint();
}

void WalCheckpointer::checkpoint() {
    // Commits made while this one runs count towards the next.
    pending_.store(0, std::memory_order_relaxed);
    int logFrames = 0;
    int copiedFrames = 0;
    int rc = sqlite3_wal_checkpoint_v2(asDb(db_), "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
    if (rc == SQLITE_OK) {
        done_.fetch_add(1, std::memory_order_relaxed);
        ENG_LOGD("store", "checkpoint copied %d of %d WAL frames", copiedFrames, logFrames);
        return;
    }
    if (rc == SQLITE_BUSY) {
        // Another connection (another process, or the writer closing) is checkpointing; try next time.
        ENG_LOGD("store", "checkpoint skipped: another checkpoint is running");
        return;
    }
    if (!warnedFailure_) {
        warnedFailure_ = true;
        ENG_LOGW("store", "checkpoint of %s failed (%s); will retry, the WAL file grows meanwhile", path_.c_str(),
                 sqlite3_errmsg(asDb(db_)));
    }
}

}  // namespace eng
