// Directory walks, path joining and tree removal on box paths.
#pragma once

#include <string>
#include <vector>

constexpr int REMOVE_RECURSIVE = 1;
constexpr int REMOVE_FORCE = 2;
constexpr std::size_t SUBDIRS_MAX = 1024;

// Visible subdirectories (not links, names not beginning with "."), in
// directory order, at most 1024 names of at most 999 characters. Number
// stored, or -1 when the directory cannot be opened. Both walks leave the
// process in the parent of the walked directory.
int directory_subdirs_list(const std::string& dir, std::vector<std::string>& names);
int directory_subdirs_count(const std::string& dir);

std::string path_join(const char* dir, const std::string& name);
int remove_tree(const std::string& path, int options);
