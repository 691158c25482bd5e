// Asks a top-level window, found by its title, to close, as a window manager's close button
// does (WM_DELETE_WINDOW). Waits up to a timeout for the window to appear.
// Usage: close_window TITLE [SECONDS]; exit 0 when the request was sent, 1 when not found.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The title as the window manager shows it: _NET_WM_NAME in UTF-8 where the window sets it
// (a Japanese title), else WM_NAME.
bool hasTitle(Display* display, Window window, const char* title) {
    static const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    static const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &items,
                           &after, &value) == Success &&
        value) {
        const bool same = type == utf8 && format == 8 &&
                          std::string(reinterpret_cast<const char*>(value), items) == title;
        XFree(value);
        if (same)
            return true;
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        const bool same = std::strcmp(name, title) == 0;
        XFree(name);
        return same;
    }
    return false;
}

Window findWindow(Display* display, Window root, const char* title) {
    if (hasTitle(display, root, title))
        return root;
    Window parent, rootReturn, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        found = findWindow(display, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TITLE [SECONDS]\n", argv[0]);
        return 2;
    }
    const char* title = argv[1];
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 20;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    Window window = 0;
    for (int tries = 0; tries < seconds * 10 && !window; ++tries) {
        window = findWindow(display, DefaultRootWindow(display), title);
        if (!window)
            usleep(100000);
    }
    if (!window) {
        std::fprintf(stderr, "no window titled %s\n", title);
        XCloseDisplay(display);
        return 1;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
    std::printf("close requested for %s\n", title);
    return 0;
}
