#include "slides/project_store.h"

#include "device/box.h"
#include "device/text.h"
#include "device/trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sys/stat.h>

std::string project_dir;
std::string project_file_path;
GList* current_file_list = nullptr;
bool project_loaded = false;
GList* current_play_list = nullptr;
GList* play_position = nullptr;

namespace {

// fgets pieces of at most 999 bytes, as the project file format counts them.
constexpr int PIECE_SIZE = 1000;

// Takes the pointer by reference so that the caller's global becomes null along with the freed
// list and a second call finds nothing to free.
void names_free(GList*& list) {
    g_list_free_full(list, g_free);
    list = nullptr;
}

} // namespace

bool is_project(const std::string& dir) {
    struct stat st;
    return stat(box::fs(dir + "/slides").c_str(), &st) == 0 &&
           stat(box::fs(dir + "/prj.prj").c_str(), &st) == 0;
}

void file_list_discard() {
    if (current_file_list) {
        trace_line("free current_file_list");
        names_free(current_file_list);
    }
}

void read_project_file(const std::string& path) {
    file_list_discard();
    File file = box::open(path, "rb");
    trace("Project file: %s\n", path.c_str());
    if (!file)
        return;

    GList* entries = nullptr;
    int count = 0;
    char piece[PIECE_SIZE];
    while (count < PROJECT_ENTRIES_MAX && std::fgets(piece, sizeof piece, file.get())) {
        std::size_t len = std::strlen(piece);
        // The CR LF that ends a line; a piece shorter than that gives an
        // empty entry.
        piece[len >= 2 ? len - 2 : 0] = '\0';
        const char* slash = std::strrchr(piece, '/');
        const char* entry = slash ? slash + 1 : piece;
        trace("-%s-, %d\n", entry, static_cast<int>(std::strlen(entry)));
        entries = g_list_prepend(entries, g_strdup(entry));
        ++count;
    }
    current_file_list = g_list_reverse(entries);
    project_loaded = true;
}

bool project_select(const std::string& dir) {
    file_list_discard();
    project_loaded = false;
    project_file_path.clear();
    // Whole: a shorter path would name another directory, which Delete
    // would then remove.
    project_dir = dir;
    if (!is_project(project_dir))
        return false;
    std::optional<std::string> file =
        path_format(STORE_TEXT_SIZE, "%s/prj.prj", project_dir.c_str());
    if (!file)
        return false;
    project_file_path = *file;
    return true;
}

bool build_play_list(bool shuffle) {
    read_project_file(project_file_path);
    if (current_play_list) {
        names_free(current_play_list);
        trace_line("free current_play_list");
    }
    // The old position pointed into the list just freed.
    play_position = nullptr;
    GList* copy = nullptr;
    for (GList* e = current_file_list; e; e = e->next)
        copy = g_list_prepend(copy, g_strdup(static_cast<const char*>(e->data)));
    current_play_list = g_list_reverse(copy);
    if (shuffle)
        current_play_list = g_list_first(g_list_sort(current_play_list, random_order));
    play_position = current_play_list;
    if (!current_play_list) {
        trace_line("new a play list failed...");
        return false;
    }
    return true;
}

// Ignores both entries, so sorting with it shuffles.
gint random_order(gconstpointer, gconstpointer) {
    return (random() & 1) ? 1 : -1;
}

// The first match wins when a name is listed twice. In a shuffled list, entries that landed before
// the match are reached only by moving back or to the first.
void find_in_play_list(const char* name) {
    trace("start with -%s-\n", name);
    play_position = nullptr;
    for (GList* e = current_play_list; e; e = e->next) {
        const char* entry = static_cast<const char*>(e->data);
        trace("-%s-\n", entry);
        if (std::strcmp(entry, name) == 0) {
            trace_line("find");
            play_position = e;
            return;
        }
    }
}

bool play_position_forward() {
    if (!play_position || !play_position->next)
        return false;
    play_position = play_position->next;
    return true;
}

bool play_position_back() {
    if (!play_position || !play_position->prev)
        return false;
    play_position = play_position->prev;
    return true;
}

void play_position_first() {
    play_position = g_list_first(current_play_list);
}

void play_position_last() {
    play_position = g_list_last(current_play_list);
}
