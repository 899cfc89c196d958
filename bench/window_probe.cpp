/*
 * Looks through the root window's children for one that has the given title, is viewable and shows
 * a green pixel in a fixed strip. All requests go over one shared connection, so window_probe_open
 * must have returned true before window_probe_prompt_shown is called. Opening again while
 * connected reuses the connection, and closing resets it so that it can be opened anew.
 */
#include "window_probe.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace {

Display* connection = nullptr;

// Windows come and go while they are looked at: a request on one that just vanished is no fault.
int ignore_x_error(Display*, XErrorEvent*) {
    // Xlib's default handler would end the process. Returning lets the failed call report zero or
    // null, which the helpers below test.
    return 0;
}

bool has_title(Window window, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(connection, window, &name) == 0 || name == nullptr) {
        return false;
    }
    const bool same = title == name;
    XFree(name);
    return same;
}

bool is_viewable(Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(connection, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

// Row 7, columns 1 to 17 at the scale of 2 a 1280 x 1024 screen gives: x 0-271, y 192-223.
bool shows_prompt_green(Window window) {
    constexpr unsigned long green = 0x00AA00;
    XImage* image = XGetImage(connection, window, 0, 192, 272, 32, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    bool found = false;
    for (int y = 0; y < image->height && !found; ++y) {
        for (int x = 0; x < image->width && !found; ++x) {
            // The mask drops whatever lies above the 24 colour bits, which would spoil the
            // comparison.
            found = (XGetPixel(image, x, y) & 0xFFFFFF) == green;
        }
    }
    XDestroyImage(image);
    return found;
}

} // namespace

bool window_probe_open() {
    if (connection == nullptr) {
        connection = XOpenDisplay(nullptr);
        XSetErrorHandler(ignore_x_error);
    }
    return connection != nullptr;
}

void window_probe_close() {
    if (connection != nullptr) {
        XCloseDisplay(connection);
        connection = nullptr;
    }
}

bool window_probe_prompt_shown(const std::string& title) {
    Window root_of = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(connection, DefaultRootWindow(connection), &root_of, &parent, &children,
                   &count) == 0) {
        return false;
    }
    bool shown = false;
    for (unsigned int i = 0; i < count && !shown; ++i) {
        // The order matters: XGetImage on a window that is not viewable is an error, so pixels are
        // read last.
        shown = has_title(children[i], title) && is_viewable(children[i]) &&
                shows_prompt_green(children[i]);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return shown;
}
