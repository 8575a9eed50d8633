// The project file reader and the play list on any project file: at most
// 1024 entries, none longer than a piece or holding a "/", the play list a
// copy of the file list (shuffled or not) and every entry found in it.
#include "slides/project_store.h"
#include "tests/fuzz/fuzz_box.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {
void require(bool ok) {
    if (!ok)
        std::abort();
}

std::vector<std::string> names_of(GList* list) {
    std::vector<std::string> names;
    for (GList* l = list; l; l = l->next)
        names.emplace_back(static_cast<const char*>(l->data));
    return names;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::box_make();
    fuzz::quiet_stdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::box_write("/slides/prj.prj", data, size);
    // The project file that a selected project names.
    project_file_path = "/slides/prj.prj";
    read_project_file(project_file_path);
    require(project_loaded);
    std::vector<std::string> files = names_of(current_file_list);
    require(files.size() <= static_cast<std::size_t>(PROJECT_ENTRIES_MAX));
    for (const std::string& f : files)
        require(f.size() <= 997 && f.find('/') == std::string::npos);

    for (bool shuffle : {false, true}) {
        bool built = build_play_list(shuffle);
        require(built == !files.empty());
        require(names_of(current_file_list) == files);
        std::vector<std::string> play = names_of(current_play_list);
        if (!shuffle)
            require(play == files);
        std::vector<std::string> a = play, b = files;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        require(a == b);
        require(play.empty() ? play_position == nullptr : play_position == current_play_list);
    }
    // The first entries and the last (each search walks the list).
    std::vector<std::string> wanted;
    for (std::size_t i = 0; i < files.size() && i < 8; ++i)
        wanted.push_back(files[i]);
    if (!files.empty())
        wanted.push_back(files.back());
    for (const std::string& f : wanted) {
        find_in_play_list(f.c_str());
        require(play_position &&
                std::strcmp(static_cast<const char*>(play_position->data), f.c_str()) == 0);
    }
    find_in_play_list("/");
    require(play_position == nullptr);
    return 0;
}
