// The screens' own cost against the external work they must do, measured in
// the real program on a simulated box (run by scripts/bench.py, not by the
// tests): the remote list with 30 computers and the add screen with 300
// history entries against the same c_str runs started one after another; a
// slide step against a plain decode of the same photo; entering the local
// view on a store of 300 projects against its hex runs; memory and
// descriptors over 1000 slide steps.
#include "ui/navigation.h"
#include "slides/player.h"
#include "slides/slides.h"
#include "tests/support/kiosk.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

double now_ms() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double time_ms(const std::function<void()>& f) {
    double t0 = now_ms();
    f();
    return now_ms() - t0;
}

// One run of a box tool from a plain program: spawn, read its output, wait.
void run_tool(const std::string& path, const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0)
        return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    pid_t pid;
    if (posix_spawn(&pid, path.c_str(), &fa, nullptr, argv.data(), environ) == 0) {
        close(fds[1]);
        char buf[1024];
        while (read(fds[0], buf, sizeof buf) > 0) {
        }
        waitpid(pid, nullptr, 0);
    } else {
        close(fds[1]);
    }
    close(fds[0]);
    posix_spawn_file_actions_destroy(&fa);
}

std::string hex(const std::string& s) {
    static const char d[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s)
        out += {d[c >> 4], d[c & 15]};
    return out;
}

std::string c_str_enc(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '.' || c == '_' || c == '-')
            out += char(c);
        else {
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02x", c);
            out += b;
        }
    }
    return out;
}

long rss_kb() {
    std::ifstream f("/proc/self/status");
    for (std::string line; std::getline(f, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

int open_fds() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d))
            ++n;
        closedir(d);
    }
    return n;
}

void report(const char* what, double kiosk, double bare, double target) {
    std::fprintf(stderr, "%-44s kiosk %7.1f ms, bare %7.1f ms, ratio %.2f (target <= %.2f)\n", what,
                 kiosk, bare, kiosk / bare, target);
}

} // namespace

TEST(Bench, RemoteListAndHistory) {
    SimBox box;
    std::string state;
    for (int i = 0; i < 30; ++i)
        state += "list\tComputer " + std::to_string(i) + "\t10.0.0." + std::to_string(i) + "\t\t0\t\n";
    for (int i = 0; i < 300; ++i)
        state += "history\tLaptop " + std::to_string(i) + "\t10.0.1." + std::to_string(i % 250) + "\t\t0\t\n";
    box.write("/var/lib/remolist/state", state);
    Kiosk k(box);
    std::string c_str = box.path("/usr/bin/c_str");
    std::vector<double> list, list_bare, add, add_bare;
    for (int run = 0; run < 5; ++run) {
        list.push_back(time_ms([] { screen_show(window_remo); flush_events(); }));
        add.push_back(time_ms([] { screen_show(window_remo_add); flush_events(); }));
        screen_show(window_main);
        flush_events();
        list_bare.push_back(time_ms([&] {
            for (int i = 0; i < 30; ++i)
                run_tool(c_str, {"dec", c_str_enc("Computer " + std::to_string(i))});
        }));
        add_bare.push_back(time_ms([&] {
            for (int i = 0; i < 300; ++i)
                run_tool(c_str, {"dec", c_str_enc("Laptop " + std::to_string(i))});
        }));
    }
    report("remote list, 30 computers:", median(list), median(list_bare), 1.2);
    report("add screen, 300 history entries:", median(add), median(add_bare), 1.2);
}

TEST(Bench, LocalViewOn300Projects) {
    SimBox box;
    int dirs = 0;
    for (int f = 0; f < 30; ++f) {
        std::string folder = "/slides/" + hex("Folder " + std::to_string(f));
        ++dirs;
        for (int p = 0; p < 10; ++p) {
            std::string project = folder + "/" + hex("Project " + std::to_string(p));
            box.write(project + "/prj.prj", "a.jpg\r\n");
            box.write(project + "/slides/a.jpg", "");
            ++dirs;
        }
    }
    Kiosk k(box);
    std::string hex_tool = box.path("/usr/bin/hex");
    std::vector<double> view, bare;
    for (int run = 0; run < 3; ++run) {
        view.push_back(time_ms([] { screen_show(window_view_local); flush_events(); }));
        screen_show(window_main);
        flush_events();
        bare.push_back(time_ms([&] {
            for (int i = 0; i < dirs; ++i)
                run_tool(hex_tool, {"dec", hex("Project " + std::to_string(i % 10))});
        }));
    }
    report("local view, 300 projects in 30 folders:", median(view), median(bare), 1.2);
}

TEST(Bench, SlideStepsAgainstAPlainDecode) {
    const char* photo_dir = "/usr/share/backgrounds/mate/nature";
    std::vector<std::string> photos;
    if (DIR* d = opendir(photo_dir)) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > 4 && n.substr(n.size() - 4) == ".jpg")
                photos.push_back(n);
        }
        closedir(d);
    }
    if (photos.empty())
        GTEST_SKIP() << "no photographs: apt-get install mate-backgrounds";
    std::sort(photos.begin(), photos.end());
    SimBox box;
    std::string project = "/slides/" + hex("Photos");
    std::string list;
    for (const auto& p : photos) {
        list += p + "\r\n";
        std::system(("cp '" + std::string(photo_dir) + "/" + p + "' '" + box.path(project + "/slides/") + "' 2>/dev/null || (mkdir -p '" +
                     box.path(project + "/slides") + "' && cp '" + photo_dir + "/" + p + "' '" + box.path(project + "/slides/") + "')")
                        .c_str());
    }
    box.write(project + "/prj.prj", list);
    Kiosk k(box);
    screen_show(window_view_local);
    flush_events();
    // Select the project row and let its delayed load run.
    GtkCTree* tree = GTK_CTREE(k.w(window_view_local, "ctree_local"));
    gtk_clist_select_row(GTK_CLIST(tree), 1, 0);
    k.pump(700);
    ASSERT_TRUE(play_from_start());
    flush_events();

    std::vector<double> step, decode;
    for (std::size_t i = 0; i + 1 < photos.size(); ++i) {
        step.push_back(time_ms([&] { k.key(window_graphic, GDK_space); }));
        std::string path = box.path(project + "/slides/" + photos[i + 1]);
        decode.push_back(time_ms([&] { g_object_unref(gdk_pixbuf_new_from_file(path.c_str(), nullptr)); }));
    }
    report(("slide step, " + std::to_string(photos.size()) + " photographs:").c_str(), median(step),
           median(decode), 1.15);

    // A long show: memory and descriptors stay flat.
    for (int i = 0; i < 50; ++i)
        k.key(window_graphic, GDK_space);
    slide_first();
    long rss0 = rss_kb();
    int fds0 = open_fds();
    for (int i = 0; i < 1000; ++i) {
        if (i % static_cast<int>(photos.size() - 1) == 0)
            slide_first();
        else
            k.key(window_graphic, GDK_space);
    }
    std::fprintf(stderr, "%-44s resident memory %+ld kB (target <= 2048), descriptors %+d (target 0)\n",
                 "1000 slide steps:", rss_kb() - rss0, open_fds() - fds0);
}
