#include "device/command.h"

#include "device/box.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h> // environ

namespace {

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

std::string shell_quote(std::string_view text) {
    std::string q = "'";
    for (char c : text) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    q += '\'';
    return q;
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

// Both modes run the tool without a shell: the text reaches it unchanged as
// one argument, and no shell process is started for each of the up to 300
// names a list screen decodes.
std::string c_str_decode(std::string_view text, std::size_t capacity) {
    return program_output(box::fs("/usr/bin/c_str"), {"dec", std::string(text)}, capacity);
}

std::string c_str_encode(std::string_view text, std::size_t capacity) {
    return program_output(box::fs("/usr/bin/c_str"), {"enc", std::string(text)}, capacity);
}

namespace {

// The stored value of a raw value: quotes taken off, $'...' decoded.
std::string unquote(std::string_view raw) {
    std::size_t n = raw.size();
    if (n >= 3 && raw[0] == '$' && raw[1] == '\'' && raw[n - 1] == '\'')
        return c_str_decode(raw.substr(2, n - 3), 1024);
    if (n >= 2 && raw[0] == '\'' && raw[n - 1] == '\'')
        return std::string(raw.substr(1, n - 2));
    if (n >= 2 && raw[0] == '"' && raw[n - 1] == '"')
        return std::string(raw.substr(1, n - 2));
    return std::string(raw);
}

void settings_line(const char* piece) {
    while (*piece == '=')
        ++piece;
    const char* eq = std::strchr(piece, '=');
    if (!eq)
        return;
    std::string key(piece, eq);
    const char* raw = eq + 1;
    std::string_view value(raw, std::strcspn(raw, "\n"));
    if (value.empty())
        return;
    std::string stored = unquote(value);
    setenv(key.c_str(), stored.c_str(), 1);
}

} // namespace

bool settings_load(std::string_view box_path) {
    box::File f = box::open(box_path, "re");
    if (!f)
        return false;
    char piece[1024];
    while (std::fgets(piece, sizeof piece, f.get()))
        settings_line(piece);
    return true;
}

std::string settings_get(const char* key, std::size_t size) {
    const char* v = std::getenv(key);
    if (!v || size == 0)
        return {};
    return std::string(v, strnlen(v, size - 1));
}

void setting_line_write(std::FILE* file, const char* key, std::string_view value) {
    std::fputs(key, file);
    std::fputs("=\"", file);
    std::fwrite(value.data(), 1, value.size(), file);
    std::fputs("\"\n", file);
}

namespace {

std::string dir_of(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names once its symbolic links are followed (the path
// itself when it is no link or does not exist yet). False when a link
// cannot be read or leads nowhere in 40 steps: the save must not replace the
// link itself then.
bool link_target(std::string path, std::string& target) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return false;
            target = path;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            target = path;
            return true;
        }
        std::string next(PATH_MAX, '\0');
        ssize_t n = ::readlink(path.c_str(), next.data(), next.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= next.size())
            return false;
        next.resize(static_cast<std::size_t>(n));
        if (next[0] == '/') {
            path = next;
        } else {
            std::string dir = dir_of(path);
            path = dir.append("/").append(next);
        }
    }
    return false;
}

// A name that mkostemp made from ".BASE.XXXXXX": the prefix and six
// characters of its alphabet.
bool own_temporary_name(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix)
        return false;
    for (char c : name.substr(prefix.size()))
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// Temporary files that an earlier save of the same file left behind when
// it was killed before its rename: regular files of our own name pattern.
void remove_leftovers(const std::string& dir, std::string_view prefix) {
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return;
    while (dirent* e = ::readdir(d)) {
        if (!own_temporary_name(e->d_name, prefix))
            continue;
        struct stat st;
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

bool write_all(int fd, std::string_view content) {
    while (!content.empty()) {
        ssize_t w = ::write(fd, content.data(), content.size());
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        content.remove_prefix(static_cast<std::size_t>(w));
    }
    return true;
}

} // namespace

bool file_replace(std::string_view box_path, std::string_view content) {
    // The old file's kind, mode and owner decide the new one's: when they
    // cannot be read, the save fails and the old file (or link) stays.
    std::string target;
    if (!link_target(box::fs(box_path), target))
        return false;
    struct stat old;
    bool existed = ::stat(target.c_str(), &old) == 0;
    if (!existed && errno != ENOENT)
        return false;
    if (existed && (!S_ISREG(old.st_mode) || ::access(target.c_str(), W_OK) != 0))
        return false;

    std::string dir = dir_of(target);
    std::string prefix(1, '.');
    prefix.append(target, target.rfind('/') + 1).push_back('.');
    remove_leftovers(dir, prefix);
    std::string tmp = dir + "/" + prefix + "XXXXXX";
    Fd fd(::mkostemp(tmp.data(), O_CLOEXEC));
    if (fd.get() < 0)
        return false;

    mode_t mode;
    bool ok = true;
    if (existed) {
        mode = old.st_mode & 07777;
        // The owner is given only when it differs from ours; a file whose
        // owner cannot be kept is not replaced.
        struct stat made;
        ok = ::fstat(fd.get(), &made) == 0 &&
             ((made.st_uid == old.st_uid && made.st_gid == old.st_gid) ||
              ::fchown(fd.get(), old.st_uid, old.st_gid) == 0);
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ok = ok && ::fchmod(fd.get(), mode) == 0 && write_all(fd.get(), content) &&
         ::fsync(fd.get()) == 0;
    ok = ::close(fd.release()) == 0 && ok;
    if (!ok || ::rename(tmp.c_str(), target.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    Fd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.get() >= 0)
        ::fsync(d.get());
    return true;
}

void rootfs_unlock() {
    command_status(box::cmd_path("/etc/rc.d/init.d/readonly") + " stop 1>/dev/null 2>/dev/null");
}

void rootfs_lock() {
    command_status(box::cmd_path("/etc/rc.d/init.d/readonly") + " start 1>/dev/null 2>/dev/null");
}

void rootfs_remount_rw() {
    command_status(box::cmd_tool("mount") + " -o remount,rw " + box::cmd_path("/"));
}

void rootfs_remount_ro() {
    command_status(box::cmd_tool("mount") + " -o remount,ro " + box::cmd_path("/"));
}
