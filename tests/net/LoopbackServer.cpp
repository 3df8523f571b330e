// The loopback test server's routes and its start and stop.
#include "net/LoopbackServer.h"

#include <sys/socket.h>

#include <chrono>
#include <fstream>
#include <iterator>

LoopbackServer::LoopbackServer() {
    std::ifstream in(std::string(BLACKJACK_SOURCE_DIR) + "/res/armature/homeTitle_chip.png", std::ios::binary);
    png_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    addRoutes();
    server_.set_keep_alive_timeout(1);
    server_.set_tcp_nodelay(true);  // no 40 ms delayed-ACK waits between headers and body
    // Stalled handlers and idle keep-alive connections each hold a thread; leave room for both.
    server_.new_task_queue = [] { return new httplib::ThreadPool(32); };
    server_.set_socket_options([this](socket_t sock) {
        httplib::default_socket_options(sock);
        listenSocket_ = sock;
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return;
    // The library listens with a backlog of 5: a burst of new connections overflows it and the
    // kernel drops SYNs, which costs a second of retransmission. Linux lets listen() raise it.
    if (listenSocket_ >= 0) ::listen(listenSocket_, 128);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

LoopbackServer::~LoopbackServer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    released_.notify_all();
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LoopbackServer::stallsStarted() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stalls_;
}

void LoopbackServer::releaseStalls() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++releases_;
    }
    released_.notify_all();
}

void LoopbackServer::addRoutes() {
    using httplib::Request;
    using httplib::Response;

    server_.Get("/ok", [](const Request&, Response& res) { res.set_content("hello", "text/plain"); });
    server_.Get(R"(/status/(\d+))", [](const Request& req, Response& res) {
        res.status = std::stoi(req.matches[1]);
        if (res.status != 204) res.set_content("status " + std::string(req.matches[1]), "text/plain");
    });
    server_.Get("/stall", [this](const Request&, Response& res) {
        std::unique_lock<std::mutex> lock(mutex_);
        ++stalls_;
        const int release = releases_;
        released_.wait_for(lock, std::chrono::seconds(kStallSeconds),
                           [this, release] { return stopping_ || releases_ != release; });
        res.set_content("late", "text/plain");
    });
    server_.Get("/truncated", [](const Request&, Response& res) {
        res.set_content_provider(kTruncatedAnnounced, "application/octet-stream",
                                 [](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset == 0)
                                         sink.write(std::string(kTruncatedSent, 'x').data(), kTruncatedSent);
                                     return false;  // hang up short of the announced length
                                 });
    });
    server_.Get(R"(/sized/(\d+))", [](const Request& req, Response& res) {
        res.set_content(std::string(std::stoul(req.matches[1]), 's'), "application/octet-stream");
    });
    server_.Get(R"(/chunked/(\d+))", [](const Request& req, Response& res) {
        const size_t total = std::stoul(req.matches[1]);
        res.set_chunked_content_provider("application/octet-stream",
                                         [total, sent = size_t{0}](size_t, httplib::DataSink& sink) mutable {
                                             const std::string piece(std::min<size_t>(4096, total - sent), 'c');
                                             if (!piece.empty() && !sink.write(piece.data(), piece.size()))
                                                 return false;
                                             sent += piece.size();
                                             if (sent == total) sink.done();
                                             return true;
                                         });
    });
    server_.Get("/redirect", [](const Request&, Response& res) { res.set_redirect("/ok"); });
    server_.Get(R"(/redirect-chain/(\d+))", [](const Request& req, Response& res) {
        const int left = std::stoi(req.matches[1]);
        res.set_redirect(left <= 1 ? "/ok" : "/redirect-chain/" + std::to_string(left - 1));
    });
    server_.Get("/redirect-loop", [](const Request&, Response& res) { res.set_redirect("/redirect-loop"); });
    server_.Get("/redirect-file", [](const Request&, Response& res) { res.set_redirect("file:///etc/hostname"); });
    server_.Get("/png", [this](const Request&, Response& res) { res.set_content(png_, "image/png"); });
    server_.Get(R"(/echo/(\w+))",
                [](const Request& req, Response& res) { res.set_content(std::string(req.matches[1]), "text/plain"); });
    server_.Post("/echo", [](const Request& req, Response& res) {
        res.set_content(req.body + "|" + req.get_header_value("X-Test"), "text/plain");
    });
}
