// Directory walks, path joining and tree removal on box paths.
#pragma once

#include <dirent.h>
#include <string>
#include <vector>

constexpr int REMOVE_RECURSIVE = 1;
constexpr int REMOVE_FORCE = 2;
constexpr std::size_t SUBDIRS_MAX = 1024;

// Visible subdirectories (not links, names not beginning with "."), in
// directory order, at most 1024 names of at most 999 characters. Number
// stored, or -1 when the directory cannot be opened or a read of it fails
// (a failed read is written to standard error and ends the walk: a part of
// a directory is never passed off as all of it). Both walks leave the
// process in the parent of the walked directory.
int directory_subdirs_list(const std::string& dir, std::vector<std::string>& names);
int directory_subdirs_count(const std::string& dir);

std::string path_join(const char* dir, const std::string& name);
int remove_tree(const std::string& path, int options);

// The directory read of the walks and of remove_tree is readdir. A test can
// put another in its place for its own lifetime, to make a read fail as it
// does on a directory removed while it is read.
using DirRead = dirent* (*)(DIR*);
class ScopedDirRead {
  public:
    explicit ScopedDirRead(DirRead read);
    ~ScopedDirRead();
    ScopedDirRead(const ScopedDirRead&) = delete;
    ScopedDirRead& operator=(const ScopedDirRead&) = delete;

  private:
    DirRead saved_;
};
