// A private X server for the window tests: when DISPLAY is unset (and xvfb-run is not in use) an
// Xvfb is started on a free display number of its own choosing and stopped afterwards.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace windowtest {

class XvfbDisplay {
public:
    /// Uses $DISPLAY when set; otherwise starts Xvfb. available() tells whether there is a display.
    XvfbDisplay() {
        if (const char* d = std::getenv("DISPLAY"); d && *d) {
            available_ = true;
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            int devnull = ::open(std::getenv("XVFB_LOG") ? std::getenv("XVFB_LOG") : "/dev/null",
                                 O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (devnull >= 0) {
                dup2(devnull, 1);
                dup2(devnull, 2);
            }
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return;
        }
        // Xvfb writes the display number it picked once it accepts connections.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 10000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            stop();
            return;
        }
        display_ = ":" + number;
        setenv("DISPLAY", display_.c_str(), 1);
        available_ = true;
    }
    ~XvfbDisplay() { stop(); }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool available() const { return available_; }
    /// The display we started, or empty when an existing one is used.
    const std::string& startedDisplay() const { return display_; }

private:
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
            if (!display_.empty()) unsetenv("DISPLAY");
        }
    }
    pid_t pid_ = -1;
    bool available_ = false;
    std::string display_;
};

}  // namespace windowtest
