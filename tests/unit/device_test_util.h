// Shared by the device unit tests: process hygiene checks, stdout capture,
// and the texts that must reach a tool unchanged.
#pragma once

#include "tests/support/process.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// True when no child of this process is left, reaped or not.
inline bool no_children_left() {
    errno = 0;
    return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

// Collects what the code under test writes to standard output (a pipe, so
// that file-size limits of a test do not apply; keep it under 64 KiB).
class StdoutCapture {
  public:
    StdoutCapture() {
        std::fflush(stdout);
        saved_ = dup(1);
        if (pipe(pipe_) == 0)
            dup2(pipe_[1], 1);
    }
    ~StdoutCapture() { finish(); }
    std::string finish() {
        if (saved_ >= 0) {
            std::fflush(stdout);
            dup2(saved_, 1);
            close(saved_);
            close(pipe_[1]);
            saved_ = -1;
            char buf[4096];
            ssize_t n;
            while ((n = read(pipe_[0], buf, sizeof buf)) > 0)
                text_.append(buf, static_cast<std::size_t>(n));
            close(pipe_[0]);
        }
        return text_;
    }

  private:
    int saved_ = -1;
    int pipe_[2] = {-1, -1};
    std::string text_;
};

// Texts from outside that a shell would take apart. `marker` is a box file
// that each injected command would create.
inline std::vector<std::string> hostile_texts(const std::string& marker) {
    return {
        "Meeting Room 2",
        "it's",
        "say \"hi\"",
        "a;touch " + marker,
        "$(touch " + marker + ")",
        "`touch " + marker + "`",
        "x\ntouch " + marker,
        "a|touch " + marker + "&",
        "'; touch " + marker + "; '",
        "\\x41$HOME*?[a]~",
        "-n",
        "",
    };
}
