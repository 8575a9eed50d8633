// The store of slide projects under /slides: recognising projects, reading
// project files, the node the local view shows, and the play list of the
// slideshow. Data only: no widgets. Every path here is a box path.
#pragma once

#include <glib.h>

#include <cstddef>
#include <string>

// Text buffers of the store hold at most 1023 characters.
constexpr std::size_t STORE_TEXT_SIZE = 1024;
// Entries kept from one project file; the rest of the file is not read.
constexpr int PROJECT_ENTRIES_MAX = 1024;

constexpr const char* STORE_ROOT = "/slides";
constexpr const char* PIXMAPS_DIR = "/var/.ap/bin/pixmaps";

extern std::string project_dir;       // the node the local view shows
extern std::string project_file_path; // "<project_dir>/prj.prj" or empty
extern GList* current_file_list;      // of owned char*: the file read last
extern bool project_loaded;
extern GList* current_play_list; // of owned char*: the show's order
extern GList* play_position;     // an element of current_play_list, or null

bool is_project(const std::string& dir);
void read_project_file(const std::string& path);
void file_list_discard(); // prints "free current_file_list" when it held entries

// Makes `dir` the node shown: the file list goes, nothing is loaded,
// project_dir is `dir` and project_file_path its project file when `dir` is
// a project (then true), else empty (then false).
bool project_select(const std::string& dir);

bool build_play_list(bool shuffle);
gint random_order(gconstpointer a, gconstpointer b);
void find_in_play_list(const char* name);
// Moves play_position one entry on or back; false, and no move, without a
// position or at that end of the list.
bool play_position_forward();
bool play_position_back();
// play_position := the first (or last) entry of the play list, null when
// the list is empty.
void play_position_first();
void play_position_last();
