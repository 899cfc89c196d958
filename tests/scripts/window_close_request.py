#!/usr/bin/python3
"""Presses a window's close button: sends it WM_DELETE_WINDOW, as a window manager does.

usage: window_close_request.py WINDOW_ID   (DISPLAY names the X server)
"""
import sys

from Xlib import X, display
from Xlib.protocol import event


def main():
    screen = display.Display()
    window = screen.create_resource_object("window", int(sys.argv[1]))
    protocols = screen.intern_atom("WM_PROTOCOLS")
    delete_window = screen.intern_atom("WM_DELETE_WINDOW")
    message = event.ClientMessage(window=window, client_type=protocols,
                                  data=(32, [delete_window, X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
    screen.flush()
    screen.close()


if __name__ == "__main__":
    main()
