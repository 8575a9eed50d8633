/* wait_map TITLE PROGRAM [ARGS...]: starts the program and waits until the
   X server maps a window titled TITLE. Prints the milliseconds from spawn to
   map and the program's resident memory (kB) once it has settled, then ends
   the program. The measurement is taken from outside, like a person who
   watches the screen. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "x_titled.h"

extern char** environ;

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static long rss_kb(pid_t pid) {
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    long kb = -1;
    while (f && fgets(line, sizeof line, f))
        if (sscanf(line, "VmRSS: %ld", &kb) == 1)
            break;
    if (f)
        fclose(f);
    return kb;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: wait_map TITLE PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "wait_map: cannot open the display\n");
        return 2;
    }
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);
    pid_t pid;
    double t0 = now_ms();
    posix_spawn_file_actions_t quiet; /* the program's traces are not ours */
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid, argv[2], &quiet, NULL, argv + 2, environ) != 0) {
        fprintf(stderr, "wait_map: cannot start %s\n", argv[2]);
        return 2;
    }
    double t1 = -1;
    while (t1 < 0) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == MapNotify && titled(d, e.xmap.window, argv[1]))
            t1 = now_ms();
    }
    usleep(300 * 1000); /* let the first paint and refresh settle */
    printf("%.1f %ld\n", t1 - t0, rss_kb(pid));
    kill(pid, SIGTERM);
    waitpid(pid, NULL, 0);
    XCloseDisplay(d);
    return 0;
}
