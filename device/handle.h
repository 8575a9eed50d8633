// Handles that release what they hold when they go out of scope: a file
// descriptor, a C stream, a directory stream, memory from malloc (realpath,
// and the buffer that getline and open_memstream grow). The toolkit's own
// (g_free, GObject references) are in media/gobject_handle.h; ui/handle.h
// gathers both.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <unistd.h>

// A file descriptor that closes itself.
class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_ = -1;
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
// A C stream, closed at the end of its scope. Where the close itself can
// fail and that matters (a stream written to), release() it and fclose.
using File = std::unique_ptr<std::FILE, FileCloser>;

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};
// A directory stream, closed at the end of its scope.
using Dir = std::unique_ptr<DIR, DirCloser>;

struct MallocFree {
    void operator()(void* p) const { std::free(p); }
};
// Memory that the C library allocated with malloc.
template <class T> using Malloced = std::unique_ptr<T, MallocFree>;

// The buffer that getline and open_memstream allocate and grow through
// `data` and `size`; freed at the end of its scope.
struct CBuffer {
    char* data = nullptr;
    std::size_t size = 0;
    CBuffer() = default;
    ~CBuffer() { std::free(data); }
    CBuffer(const CBuffer&) = delete;
    CBuffer& operator=(const CBuffer&) = delete;
};
