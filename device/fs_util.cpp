#include "device/fs_util.h"

#include "device/box.h"
#include "device/handle.h"
#include "device/trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// A 32-bit build without large-file support fails its directory reads with
// EOVERFLOW on file systems with 64-bit inode numbers.
static_assert(sizeof(ino_t) == 8 && sizeof(off_t) == 8, "build with _FILE_OFFSET_BITS=64");

namespace {

constexpr std::size_t NAME_SLOT = 1000;

DirRead dir_read = ::readdir;

// The next entry, or null at the end of the directory and on a failed read;
// `failed` tells the two apart.
dirent* next_entry(DIR* d, bool& failed) {
    errno = 0;
    dirent* e = dir_read(d);
    failed = !e && errno != 0;
    return e;
}

// The process's working directory as a box path, for the console.
std::string working_dir_text() {
    char buf[4096];
    if (!getcwd(buf, sizeof buf))
        return {};
    std::string cwd = buf;
    const std::string& root = box::sysroot();
    if (!root.empty() && cwd.compare(0, root.size(), root) == 0) {
        if (cwd.size() == root.size())
            return "/";
        if (cwd[root.size()] == '/')
            return cwd.substr(root.size());
    }
    return cwd;
}

// Walks the visible subdirectories of `dir`; stores their names when `names`
// is given, at most SUBDIRS_MAX of them.
int subdirs_walk(const std::string& dir, std::vector<std::string>* names) {
    std::string path = box::fs(dir);
    Dir d(opendir(path.c_str()));
    if (!d) {
        trace("%s\n", working_dir_text().c_str());
        trace_stderr("cannot open directory: %s\n", dir.c_str());
        return -1;
    }
    bool entered = chdir(path.c_str()) == 0;
    int count = 0;
    bool failed = false;
    while (!(names && names->size() >= SUBDIRS_MAX)) {
        dirent* e = next_entry(d.get(), failed);
        if (!e) {
            if (failed)
                trace_stderr("cannot read directory: %s: %s\n", dir.c_str(), std::strerror(errno));
            break;
        }
        if (e->d_name[0] == '.')
            continue;
        // By name within the open directory, which is where the working
        // directory now is; links are not followed.
        struct stat st;
        if (fstatat(dirfd(d.get()), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISDIR(st.st_mode))
            continue;
        if (names) {
            // A name longer than its slot is left out: cut, it would name
            // another directory.
            if (strnlen(e->d_name, NAME_SLOT) >= NAME_SLOT) {
                trace_stderr("name too long: %s/%s\n", dir.c_str(), e->d_name);
                continue;
            }
            names->emplace_back(e->d_name);
        }
        ++count;
    }
    if (entered && chdir("..") != 0) {
        // Stays inside the walked directory; nothing depends on it.
    }
    if (failed) {
        if (names)
            names->clear();
        return -1;
    }
    return count;
}

} // namespace

ScopedDirRead::ScopedDirRead(DirRead read) : saved_(dir_read) {
    dir_read = read;
}

ScopedDirRead::~ScopedDirRead() {
    dir_read = saved_;
}

int directory_subdirs_list(const std::string& dir, std::vector<std::string>& names) {
    names.clear();
    return subdirs_walk(dir, &names);
}

int directory_subdirs_count(const std::string& dir) {
    return subdirs_walk(dir, nullptr);
}

std::string path_join(const char* dir, const std::string& name) {
    std::string d = dir ? dir : "";
    std::size_t skip = name.find_first_not_of('/');
    std::string rest = skip == std::string::npos ? std::string() : name.substr(skip);
    if (d.empty() || d.back() != '/')
        d += '/';
    return d + rest;
}

int remove_tree(const std::string& path, int options) {
    std::string fs_path = box::fs(path);
    struct stat st;
    if (lstat(fs_path.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            if (options & REMOVE_FORCE)
                return 0;
            trace("cannot remove `%s'", path.c_str());
            return -1;
        }
        trace("unable to stat `%s'", path.c_str());
        return -1;
    }
    if (!S_ISDIR(st.st_mode)) {
        if (unlink(fs_path.c_str()) != 0) {
            trace("unable to remove `%s'", path.c_str());
            return -1;
        }
        return 0;
    }
    if (!(options & REMOVE_RECURSIVE)) {
        trace("%s: is a directory", path.c_str());
        return -1;
    }
    Dir d(opendir(fs_path.c_str()));
    if (!d) {
        trace("unable to open `%s'", path.c_str());
        return -1;
    }
    bool failed = false;
    bool read_failed = false;
    while (dirent* e = next_entry(d.get(), read_failed)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        if (remove_tree(path_join(path.c_str(), e->d_name), options) != 0)
            failed = true;
    }
    // What could not be read is still there: the directory stays, and the
    // removal fails below.
    if (read_failed) {
        trace_stderr("cannot read directory: %s: %s\n", path.c_str(), std::strerror(errno));
        failed = true;
    }
    if (closedir(d.release()) != 0) {
        trace("unable to close `%s'", path.c_str());
        return -1;
    }
    if (rmdir(fs_path.c_str()) != 0) {
        trace("unable to remove `%s'", path.c_str());
        return -1;
    }
    return failed ? -1 : 0;
}
