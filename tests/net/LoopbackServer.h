// A cpp-httplib server on 127.0.0.1 (a free port) with one route per failure the HTTP client must
// survive: error statuses, stalls, cut-off and oversized bodies, redirects, binary bodies.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class LoopbackServer {
public:
    /// How long /stall keeps the client waiting at most (it ends early when the server stops).
    static constexpr int kStallSeconds = 5;
    /// What /truncated announces and what it really sends before closing the connection.
    static constexpr size_t kTruncatedAnnounced = 1000;
    static constexpr size_t kTruncatedSent = 100;

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    /// Empty when the server could not start (the tests then fail with a message).
    bool running() const { return port_ > 0; }
    std::string url(const std::string& path) const;
    /// The picture /png serves, read from the game's resources.
    const std::string& png() const { return png_; }
    /// Requests that reached /stall so far.
    int stallsStarted() const;
    /// Lets every /stall request waiting now answer (tests call it when done, so that no server
    /// thread stays held into the next test).
    void releaseStalls();

private:
    void addRoutes();

    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    int listenSocket_ = -1;
    std::string png_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    int stalls_ = 0;
    int releases_ = 0;
};
