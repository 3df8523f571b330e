// File lookup through search paths, and safe whole-file reads and writes.
#include "engine/base/FileUtils.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace eng {
namespace {
std::string withSlash(std::string s) {
    if (!s.empty() && s.back() != '/') s += '/';
    return s;
}

std::string findRoot() {
    if (const char* env = std::getenv("BLACKJACK_ROOT"); env && *env) return withSlash(env);
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            if (fs::is_directory(dir / "res", ec)) return withSlash(dir.string());
            if (dir == dir.root_path()) break;
        }
    }
    return withSlash(fs::current_path(ec).string());
}
}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() : root_(findRoot()) {}

void FileUtils::setResourceRoot(const std::string& dir) {
    root_ = withSlash(dir);
    cache_.clear();
}

void FileUtils::addSearchPath(const std::string& path) {
    searchPaths_.push_back(path);
    cache_.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_ = paths;
    cache_.clear();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    for (const auto& [k, v] : cache_)
        if (k == name) return v;
    std::error_code ec;
    std::string found;
    if (isAbsolutePath(name)) {
        if (fs::is_regular_file(name, ec)) found = name;
    } else {
        for (const auto& sp : searchPaths_) {
            std::string base = isAbsolutePath(sp) ? withSlash(sp) : root_ + withSlash(sp);
            if (fs::is_regular_file(base + name, ec)) {
                found = base + name;
                break;
            }
        }
        if (found.empty() && fs::is_regular_file(root_ + name, ec)) found = root_ + name;
    }
    if (!found.empty()) cache_.emplace_back(name, found);  // misses are not cached: files may appear
    return found;
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

void FileUtils::setWritablePath(const std::string& dir) {
    writable_ = withSlash(dir);
    if (!createDirectories(writable_)) ENG_LOGE("files", "cannot create the writable directory %s", writable_.c_str());
}

std::optional<std::string> FileUtils::getDataFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) {
        ENG_LOGW("files", "file not found: %s", name.c_str());
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ENG_LOGW("files", "cannot open %s", path.c_str());
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool FileUtils::writeDataToFile(const std::string& data, const std::string& fullPath) const {
    std::string tmp = fullPath + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(data.data(), static_cast<std::streamsize>(data.size())) || !out.flush()) {
            ENG_LOGE("files", "cannot write %s; the old file is kept", fullPath.c_str());
            std::error_code ec;
            fs::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, fullPath, ec);
    if (ec) {
        ENG_LOGE("files", "cannot move %s into place: %s", fullPath.c_str(), ec.message().c_str());
        fs::remove(tmp, ec);
        return false;
    }
    cache_.clear();
    return true;
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    std::error_code ec;
    bool ok = fs::remove(fullPath, ec);
    cache_.clear();
    return ok && !ec;
}

bool FileUtils::createDirectories(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    return fs::is_directory(dir, ec);
}

}  // namespace eng
