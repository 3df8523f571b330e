// File-system chores around the store's database file: finding it with its companions and moving an
// unreadable one out of the way without ever deleting or overwriting anything.
#pragma once

#include <string>

namespace eng::storefiles {

/// True if the database file or either companion (`-wal`, `-shm`) exists, whatever its kind.
bool anyExists(const std::string& dbPath);

/// Moves `dbPath` and its `-wal` / `-shm` to `<dbPath>.corrupt-YYYYMMDD-HHMMSS[-N]` (plus the same
/// suffixes), choosing N so that no existing name is reused. Returns the new path of the database file,
/// or empty (logged) when something that must move could not, in which case no fresh file may be started.
std::string setAside(const std::string& dbPath);

}  // namespace eng::storefiles
