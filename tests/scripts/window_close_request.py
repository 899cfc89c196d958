#!/usr/bin/python3
"""Presses a window's close button: sends it WM_DELETE_WINDOW, as a window manager does.

usage: window_close_request.py WINDOW_ID   (DISPLAY names the X server)
Exit status 1 when there is no such window.
"""
import sys

from Xlib import X, display, error
from Xlib.protocol import event


def main():
    screen = display.Display()
    window = screen.create_resource_object("window", int(sys.argv[1]))
    try:
        window.get_attributes()
    except error.XError:
        sys.exit(f"no window {sys.argv[1]} to close")
    protocols = screen.intern_atom("WM_PROTOCOLS")
    delete_window = screen.intern_atom("WM_DELETE_WINDOW")
    message = event.ClientMessage(window=window, client_type=protocols,
                                  data=(32, [delete_window, X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
    # A round trip, so the server has delivered the message before this client hangs up: a
    # request still unread when the connection closes may be dropped with it.
    screen.sync()
    screen.close()


if __name__ == "__main__":
    main()
