#include "device/command.h"

#include "device/handle.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h> // environ

namespace {

unsigned long children_ended = 0;

// A started child; it is waited for when the owner is done with it, so no
// path leaves a zombie behind.
class Child {
  public:
    Child() = default;
    ~Child() { wait(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    bool spawn(const char* path, char* const argv[], int stdout_fd,
               ChildLocale locale = ChildLocale::inherited);
    bool started() const { return pid_ > 0; }
    // The raw wait status, or -1 when nothing was started.
    int wait() {
        if (pid_ <= 0)
            return status_;
        int st = 0;
        pid_t r;
        do
            r = ::waitpid(pid_, &st, 0);
        while (r < 0 && errno == EINTR);
        pid_ = -1;
        ++children_ended;
        status_ = r < 0 ? -1 : st;
        return status_;
    }

  private:
    pid_t pid_ = -1;
    int status_ = -1;
};

struct FileActions {
    posix_spawn_file_actions_t fa;
    FileActions() { posix_spawn_file_actions_init(&fa); }
    ~FileActions() { posix_spawn_file_actions_destroy(&fa); }
};

// The environment of a child: the program's own, or the same with LC_ALL=C in
// place of any LC_ALL it has. Built at each start, as settings loads change
// the environment.
class ChildEnvironment {
  public:
    explicit ChildEnvironment(ChildLocale locale) {
        if (locale == ChildLocale::inherited)
            return;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "LC_ALL=", 7) != 0)
                entries_.push_back(*e);
        entries_.push_back(const_cast<char*>("LC_ALL=C"));
        entries_.push_back(nullptr);
    }
    char* const* get() const { return entries_.empty() ? environ : entries_.data(); }

  private:
    std::vector<char*> entries_;
};

struct SpawnAttr {
    posix_spawnattr_t attr;
    SpawnAttr() { posix_spawnattr_init(&attr); }
    ~SpawnAttr() { posix_spawnattr_destroy(&attr); }
};

bool Child::spawn(const char* path, char* const argv[], int stdout_fd, ChildLocale locale) {
    // A program that is not there is not started. posix_spawn reports that
    // itself, except where vfork is emulated by a fork (qemu-user), and the
    // child then ends with 127 as if the program had.
    if (::access(path, X_OK) != 0)
        return false;
    FileActions fa;
    if (stdout_fd >= 0 && posix_spawn_file_actions_adddup2(&fa.fa, stdout_fd, STDOUT_FILENO) != 0)
        return false;
    // Whatever the GTK process holds open (X connection, images, our other
    // pipes) stays out of the child, also descriptors opened without
    // O_CLOEXEC by a library.
    if (posix_spawn_file_actions_addclosefrom_np(&fa.fa, STDERR_FILENO + 1) != 0)
        return false;

    // The child starts with default signal handling and an empty mask, even
    // when the toolkit ignores SIGPIPE or blocks signals.
    SpawnAttr sa;
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigmask(&sa.attr, &none);
    posix_spawnattr_setsigdefault(&sa.attr, &defaults);
    posix_spawnattr_setflags(&sa.attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    ChildEnvironment env(locale);
    pid_t pid;
    if (posix_spawn(&pid, path, &fa.fa, &sa.attr, argv, env.get()) != 0)
        return false;
    pid_ = pid;
    return true;
}

// The argument vector for posix_spawn; the strings must outlive it.
std::vector<char*> make_argv(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Starts the program with its standard output on a pipe; `out` is the read
// end. False when it could not be started.
bool spawn_reading(Child& child, Fd& out, const std::string& path,
                   const std::vector<std::string>& args, ChildLocale locale) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    Fd read_end(fds[0]);
    Fd write_end(fds[1]);
    auto argv = make_argv(args);
    if (!child.spawn(path.c_str(), argv.data(), write_end.get(), locale))
        return false;
    write_end.reset(); // so that the read sees the end when the child ends
    out.reset(read_end.release());
    return true;
}

ssize_t read_some(int fd, char* buf, std::size_t n) {
    ssize_t r;
    do
        r = ::read(fd, buf, n);
    while (r < 0 && errno == EINTR);
    return r;
}

// Reads until end of output or until capacity - 1 bytes are held. The caller
// then closes the pipe: a writer with more to say ends by SIGPIPE instead of
// holding the program for as long as it prints.
std::string read_capture(int fd, std::size_t capacity) {
    std::string text;
    std::size_t limit = capacity > 0 ? capacity - 1 : 0;
    char buf[4096];
    while (text.size() < limit) {
        ssize_t r = read_some(fd, buf, std::min(sizeof buf, limit - text.size()));
        if (r <= 0)
            break;
        text.append(buf, static_cast<std::size_t>(r));
    }
    // The captures are texts: a NUL byte ends them.
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::vector<std::string> shell_argv(const std::string& command) {
    return {"/bin/sh", "-c", command};
}

int status_code(int st) {
    if (st < 0)
        return -1;
    if (WIFEXITED(st))
        return WEXITSTATUS(st);
    if (WIFSIGNALED(st))
        return 128 + WTERMSIG(st);
    return -1;
}

std::string capture(const std::string& path, const std::vector<std::string>& argv,
                    std::size_t capacity, ChildLocale locale) {
    Child child;
    Fd out;
    if (!spawn_reading(child, out, path, argv, locale))
        return {};
    std::string text = read_capture(out.get(), capacity);
    out.reset();
    child.wait();
    return text;
}

} // namespace

unsigned long children_run() {
    return children_ended;
}

std::string command_output(const std::string& command, std::size_t capacity, ChildLocale locale) {
    return capture("/bin/sh", shell_argv(command), capacity, locale);
}

bool command_first_line(const std::string& command, std::string& line, std::size_t size,
                        ChildLocale locale) {
    line.clear();
    Child child;
    Fd out;
    if (!spawn_reading(child, out, "/bin/sh", shell_argv(command), locale))
        return false;
    std::size_t limit = size > 0 ? size - 1 : 0;
    std::string text;
    char buf[1024];
    bool done = limit == 0;
    while (!done) {
        ssize_t r = read_some(out.get(), buf, std::min(sizeof buf, limit - text.size()));
        if (r <= 0)
            break;
        const char* nl =
            static_cast<const char*>(std::memchr(buf, '\n', static_cast<std::size_t>(r)));
        std::size_t take =
            nl ? static_cast<std::size_t>(nl - buf) + 1 : static_cast<std::size_t>(r);
        text.append(buf, take);
        done = nl || text.size() >= limit;
    }
    // The rest is not wanted: closing the pipe ends a writer that goes on.
    out.reset();
    child.wait();
    if (text.empty())
        return false;
    line = text.substr(0, std::strlen(text.c_str()));
    return true;
}

int command_status(const std::string& command) {
    Child child;
    auto args = shell_argv(command);
    auto argv = make_argv(args);
    if (!child.spawn("/bin/sh", argv.data(), -1))
        return -1;
    return status_code(child.wait());
}

std::string program_output(const std::string& path, const std::vector<std::string>& args,
                           std::size_t capacity, ChildLocale locale) {
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), args.begin(), args.end());
    return capture(path, argv, capacity, locale);
}

int program_status(const std::string& path, const std::vector<std::string>& args) {
    std::vector<std::string> all{path};
    all.insert(all.end(), args.begin(), args.end());
    auto argv = make_argv(all);
    Child child;
    if (!child.spawn(path.c_str(), argv.data(), -1))
        return 1; // as a child that could not exec would end
    return status_code(child.wait());
}
