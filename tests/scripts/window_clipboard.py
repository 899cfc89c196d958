"""Holds an X selection (CLIPBOARD, or PRIMARY as a selected text is) with the text given, as an
editor would after a copy, until it is killed. Usage: window_clipboard.py TEXT [SELECTION]"""
import sys

from Xlib import X, Xatom, display
from Xlib.protocol import event

text = sys.argv[1].encode()
d = display.Display()
owner = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
clipboard = d.intern_atom(sys.argv[2] if len(sys.argv) > 2 else "CLIPBOARD")
utf8 = d.intern_atom("UTF8_STRING")
targets = d.intern_atom("TARGETS")
owner.set_selection_owner(clipboard, X.CurrentTime)
d.flush()
while True:
    request = d.next_event()
    if request.type != X.SelectionRequest:
        continue
    prop = request.property or request.target
    if request.target == targets:
        request.requestor.change_property(prop, Xatom.ATOM, 32, [targets, utf8, Xatom.STRING])
    elif request.target in (utf8, Xatom.STRING):
        request.requestor.change_property(prop, request.target, 8, text)
    else:
        prop = X.NONE
    reply = event.SelectionNotify(time=request.time, requestor=request.requestor,
                                  selection=request.selection, target=request.target,
                                  property=prop)
    request.requestor.send_event(reply)
    d.flush()
