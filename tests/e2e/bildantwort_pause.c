/* Preloaded into a program on Qt's Wayland platform (LD_PRELOAD), by x11_und_wayland.sh.
 * Qt 6.4 receives the compositor's answer to a window's picture (the frame callback) on a
 * thread of its own, which destroys the callback in its handler and then reports to the
 * window, waking whoever waits for the picture. That thread pauses here for 8 ms
 * (BILDANTWORT_PAUSE_US microseconds, if set) at both steps, as a thread of a busy machine
 * may: a window that closes while its picture is answered meets the answer in the middle of
 * it nearly every time, instead of now and then. Only the timing changes. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

struct wl_proxy;

typedef void (*Zerstoere)(struct wl_proxy*);
typedef const char* (*Klasse)(struct wl_proxy*);
typedef void (*Wecke)(void*);

static pthread_once_t wayland_einmal = PTHREAD_ONCE_INIT;
static pthread_once_t qt_einmal = PTHREAD_ONCE_INIT;
static Zerstoere zerstoere;
static Klasse klasse;
static Wecke wecke;

/* Qt loads libwayland-client with its platform plugin, not into the global scope: its
 * functions are looked up in it by name, once it has been loaded (a proxy is destroyed only
 * then; Qt may wake waiters before). */
static void finde_wayland(void) {
    void* wayland = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (wayland == NULL) abort();
    *(void**)&zerstoere = dlsym(wayland, "wl_proxy_destroy");
    *(void**)&klasse = dlsym(wayland, "wl_proxy_get_class");
}

static void finde_qt(void) {
    *(void**)&wecke = dlsym(RTLD_NEXT, "_ZN14QWaitCondition7wakeAllEv");
}

static void pause_(void) {
    const char* us = getenv("BILDANTWORT_PAUSE_US");
    usleep(us != NULL ? (useconds_t)atoi(us) : 8000);
}

/* Qt's Wayland threads are named so; of them only the one for the answers wakes waiters. */
static int im_wayland_thread(void) {
    char name[16] = {0};
    prctl(PR_GET_NAME, name);
    return syscall(SYS_gettid) != getpid() && strcmp(name, "WaylandEventThr") == 0;
}

void wl_proxy_destroy(struct wl_proxy* proxy) {
    pthread_once(&wayland_einmal, finde_wayland);
    if (im_wayland_thread() && strcmp(klasse(proxy), "wl_callback") == 0) pause_();
    zerstoere(proxy);
}

/* QWaitCondition::wakeAll() */
void _ZN14QWaitCondition7wakeAllEv(void* bedingung) {
    pthread_once(&qt_einmal, finde_qt);
    if (im_wayland_thread()) pause_();
    wecke(bedingung);
}
