/* slide_probe ROUNDS FILE_A FILE_B: with the kiosk's player up (window
   "window1") showing FILE_A, times slide steps as a person sees them and a
   plain program's work for the same picture, in turn. Each round presses
   space (to FILE_B) and Up (back to FILE_A); a step is timed from the key
   press until the screen shows the new slide, found by XDamage on the
   player's window and then checked on sample pixels against a plain decode of
   the file. After each step the same file is decoded by gdk-pixbuf and the
   part of it that the player's window shows is put into a server-side pixmap
   (gdk_pixbuf_render_pixmap_and_mask, then a round trip so the server has
   it). Prints one line a step: the step's and the plain work's milliseconds. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gdk/gdk.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "x_titled.h"

#define SAMPLES 12

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* The mapped top-level window of that title. */
static Window find_window(Display* d, const char* title) {
    Window root, parent, *children = NULL, found = 0;
    unsigned n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n))
        return 0;
    for (unsigned i = 0; i < n && !found; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
            titled(d, children[i], title))
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

/* Where a picture of `size` is drawn centred in `room`, as GtkPixmap does. */
static int centred(int room, int size) {
    double v = (room - size) * 0.5 + 0.5;
    return (int)(v < 0 && v != (int)v ? (int)v - 1 : (int)v);
}

/* Sample points on one screen row, the last that shows the picture (drawn
   last if a drawing came in pieces), read back in one request. */
struct Slide {
    const char* path;
    int x0, x1, y;               /* the row's part that shows the picture */
    int sx[SAMPLES];             /* points on it */
    unsigned long want[SAMPLES]; /* 0x00RRGGBB there */
};

/* The window's origin on the screen and its size. */
static int wx, wy, ww, wh;

/* Sample points spread over that row. */
static void prepare(struct Slide* s, int screen_w, int screen_h) {
    GdkPixbuf* p = gdk_pixbuf_new_from_file(s->path, NULL);
    if (!p) {
        fprintf(stderr, "slide_probe: cannot decode %s\n", s->path);
        exit(2);
    }
    int pw = gdk_pixbuf_get_width(p), ph = gdk_pixbuf_get_height(p);
    int px = wx + centred(ww, pw), py = wy + centred(wh, ph); /* picture origin on screen */
    int x0 = px > 0 ? px : 0, y0 = py > 0 ? py : 0;
    int x1 = px + pw < screen_w ? px + pw : screen_w, y1 = py + ph < screen_h ? py + ph : screen_h;
    int channels = gdk_pixbuf_get_n_channels(p), stride = gdk_pixbuf_get_rowstride(p);
    const guchar* pixels = gdk_pixbuf_get_pixels(p);
    s->x0 = x0;
    s->x1 = x1;
    s->y = y1 - 1;
    (void)y0;
    for (int i = 0; i < SAMPLES; ++i) {
        int x = x0 + (x1 - x0) * (2 * i + 1) / (2 * SAMPLES);
        const guchar* q = pixels + (size_t)(s->y - py) * stride + (size_t)(x - px) * channels;
        s->sx[i] = x;
        s->want[i] = (unsigned long)q[0] << 16 | (unsigned long)q[1] << 8 | q[2];
    }
    g_object_unref(p);
}

static int shown(Display* d, const struct Slide* s) {
    XImage* im =
        XGetImage(d, DefaultRootWindow(d), s->x0, s->y, s->x1 - s->x0, 1, AllPlanes, ZPixmap);
    if (!im)
        return 0;
    int same = 1;
    for (int i = 0; i < SAMPLES && same; ++i)
        same = (XGetPixel(im, s->sx[i] - s->x0, 0) & 0xffffff) == s->want[i];
    XDestroyImage(im);
    return same;
}

/* Presses the key on the player's window and waits until the slide is on
   the screen; the milliseconds, or -1 after 10 s. */
static double step(Display* d, Window w, Damage damage, int damage_event, KeySym key,
                   const struct Slide* s) {
    XDamageSubtract(d, damage, None, None);
    XSync(d, False);
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
    }
    XKeyEvent k = {.type = KeyPress,
                   .display = d,
                   .window = w,
                   .root = DefaultRootWindow(d),
                   .subwindow = None,
                   .time = CurrentTime,
                   .x = 1,
                   .y = 1,
                   .x_root = 1,
                   .y_root = 1,
                   .state = 0,
                   .keycode = XKeysymToKeycode(d, key),
                   .same_screen = True};
    double t0 = now_ms();
    XSendEvent(d, w, True, KeyPressMask, (XEvent*)&k);
    k.type = KeyRelease;
    XSendEvent(d, w, True, KeyReleaseMask, (XEvent*)&k);
    XFlush(d);
    while (now_ms() - t0 < 10000) {
        if (!XPending(d)) {
            struct pollfd pfd = {.fd = ConnectionNumber(d), .events = POLLIN};
            poll(&pfd, 1, 100);
            continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != damage_event + XDamageNotify)
            continue;
        XDamageSubtract(d, damage, None, None);
        if (shown(d, s))
            return now_ms() - t0;
    }
    return -1;
}

/* The plain program's work: decode, the shown part into a pixmap. */
static double plain(const char* path) {
    double t0 = now_ms();
    GdkPixbuf* p = gdk_pixbuf_new_from_file(path, NULL);
    int pw = gdk_pixbuf_get_width(p), ph = gdk_pixbuf_get_height(p);
    int w = pw < ww ? pw : ww, h = ph < wh ? ph : wh;
    GdkPixbuf* part = gdk_pixbuf_new_subpixbuf(p, -centred(w, pw), -centred(h, ph), w, h);
    GdkPixmap* pixmap = NULL;
    gdk_pixbuf_render_pixmap_and_mask(part, &pixmap, NULL, 128);
    gdk_flush();
    double t = now_ms() - t0;
    g_object_unref(pixmap);
    g_object_unref(part);
    g_object_unref(p);
    return t;
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: slide_probe ROUNDS FILE_A FILE_B\n");
        return 2;
    }
    int rounds = atoi(argv[1]);
    gdk_init(&argc, &argv);
    Display* d = XOpenDisplay(NULL);
    int damage_event = 0, damage_error = 0;
    if (!d || !XDamageQueryExtension(d, &damage_event, &damage_error)) {
        fprintf(stderr, "slide_probe: no display with XDamage\n");
        return 2;
    }
    Window w = find_window(d, "window1");
    if (!w) {
        fprintf(stderr, "slide_probe: the player is not up\n");
        return 2;
    }
    Window child;
    XWindowAttributes a;
    XGetWindowAttributes(d, w, &a);
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &wx, &wy, &child);
    ww = a.width;
    wh = a.height;
    int screen_w = DisplayWidth(d, DefaultScreen(d)), screen_h = DisplayHeight(d, DefaultScreen(d));
    struct Slide slides[2] = {{.path = argv[2]}, {.path = argv[3]}};
    prepare(&slides[0], screen_w, screen_h);
    prepare(&slides[1], screen_w, screen_h);
    if (!shown(d, &slides[0])) {
        fprintf(stderr, "slide_probe: the player does not show %s\n", argv[2]);
        return 2;
    }
    Damage damage = XDamageCreate(d, w, XDamageReportNonEmpty);
    for (int r = 0; r < rounds; ++r) {
        for (int i = 1; i >= 0; --i) {
            usleep(100 * 1000); /* the step before has settled */
            double t = step(d, w, damage, damage_event, i ? XK_space : XK_Up, &slides[i]);
            if (t < 0) {
                fprintf(stderr, "slide_probe: %s never showed\n", slides[i].path);
                return 1;
            }
            usleep(50 * 1000);
            printf("%.3f %.3f\n", t, plain(slides[i].path));
            fflush(stdout);
        }
    }
    XDamageDestroy(d, damage);
    XCloseDisplay(d);
    return 0;
}
