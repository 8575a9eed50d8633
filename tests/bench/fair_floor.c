/* The fair floor for start-up: the least a program must do before the main
   screen can appear. It runs the box commands a start-up runs, in the same
   order and the same way (each an argument vector, read from COMMANDS: one
   command a line, its arguments separated by TAB; stdout read through a
   pipe, the exit status waited for), decodes each skin picture with
   gdk-pixbuf, then maps one 800x600 window titled "Floor" with a label and
   runs the main loop.
   Usage: fair_floor COMMANDS [PICTURE ...] */
#define _GNU_SOURCE
#include <gtk/gtk.h>

#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

static void run(char** argv) {
    int fds[2];
    if (pipe(fds) != 0)
        return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addclose(&fa, fds[1]);
    pid_t pid;
    int started = posix_spawn(&pid, argv[0], &fa, NULL, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    char buf[4096];
    while (read(fds[0], buf, sizeof buf) > 0) {
    }
    close(fds[0]);
    if (started)
        waitpid(pid, NULL, 0);
}

static void run_commands(const char* file) {
    FILE* f = fopen(file, "r");
    if (!f)
        return;
    char* line = NULL;
    size_t cap = 0;
    ssize_t n;
    while ((n = getline(&line, &cap, f)) > 0) {
        if (line[n - 1] == '\n')
            line[n - 1] = '\0';
        char* argv[64];
        int argc = 0;
        for (char *save = NULL, *a = strtok_r(line, "\t", &save); a && argc < 63;
             a = strtok_r(NULL, "\t", &save))
            argv[argc++] = a;
        argv[argc] = NULL;
        if (argc > 0)
            run(argv);
    }
    free(line);
    fclose(f);
}

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    if (argc < 2) {
        fprintf(stderr, "usage: fair_floor COMMANDS [PICTURE ...]\n");
        return 2;
    }
    run_commands(argv[1]);
    for (int i = 2; i < argc; ++i) {
        GdkPixbuf* p = gdk_pixbuf_new_from_file(argv[i], NULL);
        if (p)
            g_object_unref(p);
    }
    GtkWidget* w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(w), "Floor");
    gtk_widget_set_size_request(w, 800, 600);
    gtk_container_add(GTK_CONTAINER(w), gtk_label_new("Floor"));
    g_signal_connect(w, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    gtk_widget_show_all(w);
    gtk_main();
    return 0;
}
