// The screens' own cost against the external work they must do, measured in
// the real program on a simulated box (run by scripts/bench.py, not by the
// tests), A and B in turn for OMBRIX_BENCH_ROUNDS rounds: the remote list
// with 30 computers and the add screen with 300 history entries against the
// same c_str runs started one after another (instant stand-ins for c_str and
// hex, as on a box whose decoders answer at once); entering the local view on a
// store of 300 projects against its hex runs; resident memory during a show
// of the PNGs and of the JPEGs among the pictures of OMBRIX_BENCH_PHOTOS
// against the main screen's; memory and descriptors over 1000 slide steps.
// (Slide steps are timed from outside, by scripts/bench.py.)
#include "slides/player.h"
#include "slides/slides.h"
#include "tests/support/box_text.h"
#include "tests/support/kiosk.h"
#include "tests/support/process.h"
#include "ui/navigation.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <iterator>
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
    std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The value at fraction q of the sorted values (linear between neighbours).
double quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    double at = q * double(v.size() - 1);
    auto i = std::size_t(at);
    return i + 1 < v.size() ? v[i] + (v[i + 1] - v[i]) * (at - double(i)) : v[i];
}

int rounds() {
    const char* r = std::getenv("OMBRIX_BENCH_ROUNDS");
    return r && std::atoi(r) > 0 ? std::atoi(r) : 10;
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

// The median of the per-round ratios with their quartiles and extremes.
// Stand-ins for the box's decoders that answer at once, so that the
// screens' own work shows against the tool runs.
void instant_tools(const SimBox& box) {
    box.tool("/usr/bin/c_str", "#!/bin/sh\nprintf '%s' \"$2\"\n");
    box.tool("/usr/bin/hex", "#!/bin/sh\nprintf '%s\\n' \"$2\"\n");
}

void report(const std::string& what, const std::vector<double>& kiosk,
            const std::vector<double>& bare, double goal, const char* unit = "ms") {
    std::vector<double> r;
    for (std::size_t i = 0; i < kiosk.size(); ++i)
        r.push_back(kiosk[i] / bare[i]);
    std::fprintf(stderr,
                 "%-46s kiosk %7.1f %s, against %7.1f %s, ratio %.2f (quartiles %.2f-%.2f, range "
                 "%.2f-%.2f), goal <= %.2f\n",
                 what.c_str(), median(kiosk), unit, median(bare), unit, median(r),
                 quantile(r, 0.25), quantile(r, 0.75), *std::min_element(r.begin(), r.end()),
                 *std::max_element(r.begin(), r.end()), goal);
}

} // namespace

TEST(Bench, RemoteListAndHistory) {
    SimBox box;
    std::string state;
    for (int i = 0; i < 30; ++i)
        state +=
            "list\tComputer " + std::to_string(i) + "\t10.0.0." + std::to_string(i) + "\t\t0\t\n";
    for (int i = 0; i < 300; ++i)
        state += "history\tLaptop " + std::to_string(i) + "\t10.0.1." + std::to_string(i % 250) +
                 "\t\t0\t\n";
    box.write("/var/lib/remolist/state", state);
    instant_tools(box);
    Kiosk k(box);
    std::string c_str = box.path("/usr/bin/c_str");
    std::vector<double> list, list_bare, add, add_bare;
    for (int run = 0; run < rounds(); ++run) {
        list.push_back(time_ms([] {
            screen_show(window_remo);
            flush_events();
        }));
        add.push_back(time_ms([] {
            screen_show(window_remo_add);
            flush_events();
        }));
        screen_show(window_main);
        flush_events();
        list_bare.push_back(time_ms([&] {
            for (int i = 0; i < 30; ++i)
                run_tool(c_str, {"dec", c_str_encoded("Computer " + std::to_string(i))});
        }));
        add_bare.push_back(time_ms([&] {
            for (int i = 0; i < 300; ++i)
                run_tool(c_str, {"dec", c_str_encoded("Laptop " + std::to_string(i))});
        }));
    }
    report("remote list, 30 computers:", list, list_bare, 1.15);
    report("add screen, 300 history entries:", add, add_bare, 1.15);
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
    instant_tools(box);
    Kiosk k(box);
    std::string hex_tool = box.path("/usr/bin/hex");
    std::vector<double> view, bare;
    for (int run = 0; run < rounds(); ++run) {
        view.push_back(time_ms([] {
            screen_show(window_view_local);
            flush_events();
        }));
        screen_show(window_main);
        flush_events();
        bare.push_back(time_ms([&] {
            for (int i = 0; i < dirs; ++i)
                run_tool(hex_tool, {"dec", hex("Project " + std::to_string(i % 10))});
        }));
    }
    report("local view, 300 projects in 30 folders:", view, bare, 1.15);
}

namespace {

// The pictures of OMBRIX_BENCH_PHOTOS whose names end with `suffix`, sorted.
std::vector<std::string> photos(const std::string& suffix) {
    std::vector<std::string> names;
    const char* dir = std::getenv("OMBRIX_BENCH_PHOTOS");
    if (DIR* d = dir ? opendir(dir) : nullptr) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > suffix.size() &&
                n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
                names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string file_text(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A show of the pictures: the project "Photos" on the box, selected in the
// local view and played from its first slide. Returns the project's path.
std::string start_show(SimBox& box, Kiosk& k, const std::vector<std::string>& names) {
    std::string project = "/slides/" + hex("Photos");
    std::string list;
    for (const auto& n : names) {
        list += n + "\r\n";
        box.write(project + "/slides/" + n,
                  file_text(std::string(std::getenv("OMBRIX_BENCH_PHOTOS")) + "/" + n));
    }
    box.write(project + "/prj.prj", list);
    screen_show(window_view_local);
    flush_events();
    // Select the project row and let its delayed load run.
    gtk_clist_select_row(GTK_CLIST(k.w(window_view_local, "ctree_local")), 1, 0);
    k.pump(700);
    EXPECT_TRUE(play_from_start());
    flush_events();
    return project;
}

// Resident memory after each step of a show of the pictures whose names end
// with `suffix` against the main screen's.
void show_memory(const std::string& format, const std::string& suffix) {
    std::vector<std::string> names = photos(suffix);
    if (names.empty())
        GTEST_SKIP() << "no " << format << " pictures: set OMBRIX_BENCH_PHOTOS (scripts/bench.py)";
    SimBox box;
    Kiosk k(box);
    double rss_main = double(resident_kb());
    start_show(box, k, names);
    std::vector<double> rss, main_rss;
    for (std::size_t i = 1; i < names.size() * 2; ++i) {
        if (i % names.size() == 0)
            slide_first();
        else
            k.key(window_graphic, GDK_space);
        rss.push_back(double(resident_kb()));
        main_rss.push_back(rss_main);
    }
    report("resident memory during a show of " + format + "s:", rss, main_rss, 1.1, "kB");
}

} // namespace

TEST(Bench, ResidentMemoryDuringAPngShow) {
    show_memory("PNG", ".png");
}

TEST(Bench, ResidentMemoryDuringAJpegShow) {
    show_memory("JPEG", ".jpg");
}

TEST(Bench, ThousandSlideSteps) {
    std::vector<std::string> names = photos(".baseline.jpg");
    if (names.size() < 2)
        GTEST_SKIP() << "no JPEG pictures: set OMBRIX_BENCH_PHOTOS (scripts/bench.py)";
    SimBox box;
    Kiosk k(box);
    start_show(box, k, names);
    // A long show: memory and descriptors stay flat.
    for (int i = 0; i < 50; ++i)
        k.key(window_graphic, GDK_space);
    slide_first();
    long rss0 = resident_kb();
    int fds0 = open_fd_count();
    for (int i = 0; i < 1000; ++i) {
        if (i % static_cast<int>(names.size()) == 0)
            slide_first();
        else
            k.key(window_graphic, GDK_space);
    }
    std::fprintf(stderr, "%-46s resident memory %+ld kB (goal <= 2048), descriptors %+d (goal 0)\n",
                 "1000 slide steps:", resident_kb() - rss0, open_fd_count() - fds0);
}
