#include "device/file_replace.h"

#include "device/box.h"
#include "device/handle.h"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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
    Dir d(::opendir(dir.c_str()));
    if (!d)
        return;
    while (dirent* e = ::readdir(d.get())) {
        if (!own_temporary_name(e->d_name, prefix))
            continue;
        struct stat st;
        int fd = ::dirfd(d.get());
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(fd, e->d_name, 0);
    }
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
