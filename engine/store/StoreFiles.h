// File-system chores around the store's database file: finding it with its companions and moving an
// unreadable one out of the way without ever deleting or overwriting anything.
#pragma once

#include <string>

namespace eng::storefiles {

/// Which of the database file and its companions (`-wal`, `-shm`) exist, whatever their kind.
struct Presence {
    bool db = false;
    bool wal = false;
    bool shm = false;
    bool any() const { return db || wal || shm; }
};
Presence presence(const std::string& dbPath);

/// Why the file cannot be an SQLite database, judged from its size and first bytes without handing it
/// to SQLite; empty when it may be one (or does not exist).
std::string headerProblem(const std::string& dbPath);

/// Removes the companions that a failed open created where `before` had none (an empty `-wal`, any
/// `-shm`), so that only what was there before gets set aside.
void removeCreatedCompanions(const std::string& dbPath, const Presence& before);

/// Moves `dbPath` and its `-wal` / `-shm` to `<dbPath>.corrupt-YYYYMMDD-HHMMSS[-N]` (plus the same
/// suffixes), choosing N so that no existing name is reused. Returns the new path of the database file,
/// or empty (logged) when something that must move could not, in which case no fresh file may be started.
std::string setAside(const std::string& dbPath);

}  // namespace eng::storefiles
