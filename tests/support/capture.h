// Collects what is written to a file descriptor (standard output unless told
// otherwise) while it lives, by whatever writes it: the code under test, the
// C streams, child processes that inherit the descriptor. The descriptor
// points at a pipe that a thread of its own drains, so the capture holds any
// amount and is no file that a file-size limit of a test would stop.
// Header-only, so that every test binary can use it.
#pragma once

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>

class OutputCapture {
  public:
    explicit OutputCapture(int fd = STDOUT_FILENO) : fd_(fd) {
        flush();
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return;
        read_end_ = ends[0];
        fcntl(read_end_, F_SETFL, O_NONBLOCK);
        saved_ = fcntl(fd_, F_DUPFD_CLOEXEC, 0);
        dup2(ends[1], fd_);
        close(ends[1]);
        drainer_ = std::thread([this] {
            while (!stop_.load()) {
                pollfd p = {read_end_, POLLIN, 0};
                if (poll(&p, 1, 20) > 0) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    drain();
                }
            }
        });
    }
    ~OutputCapture() { finish(); }
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    // Everything written so far; the capture goes on.
    std::string text() const {
        flush();
        std::lock_guard<std::mutex> lock(mutex_);
        drain();
        return text_;
    }

    // Gives the descriptor back and returns everything written to it. What
    // a child that still holds the pipe writes afterwards is not waited for.
    std::string finish() {
        if (saved_ < 0)
            return text_;
        flush();
        dup2(saved_, fd_);
        close(saved_);
        saved_ = -1;
        stop_.store(true);
        drainer_.join();
        drain();
        close(read_end_);
        read_end_ = -1;
        return text_;
    }

  private:
    void flush() const {
        if (fd_ == STDOUT_FILENO)
            std::fflush(stdout);
        else if (fd_ == STDERR_FILENO)
            std::fflush(stderr);
    }
    // Takes what the pipe holds now (the read end does not block).
    void drain() const {
        char buf[4096];
        ssize_t n;
        while ((n = read(read_end_, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0)
                text_.append(buf, static_cast<std::size_t>(n));
    }

    int fd_;
    int saved_ = -1;
    int read_end_ = -1;
    mutable std::mutex mutex_;
    mutable std::string text_;
    std::atomic<bool> stop_{false};
    std::thread drainer_;
};
