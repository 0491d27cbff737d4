#!/usr/bin/python3
"""readerwalk.py PROGRAM PAGESERVER

Walks the running program with the keyboard alone, as a keyboard user does,
and reads it after every key as a screen reader does: from another process,
over the accessibility bus (AT-SPI). Keys go to the X server (xdotool), not
into the program. After each step it checks where the focus is, that the
focused control is on screen (no key can reach a hidden one), and what the
step should have made heard or shown.

Runs on the desktop lane inside a session bus of its own, with the desktop's
accessibility switched on the way a screen reader switches it on. The web
pages come from PAGESERVER on 127.0.0.1, which the program uses as its
proxy: no request leaves the machine.

What a reader is told without a move of the focus (a fresh draw) arrives one
of two ways: as an announcement event carrying the text (object:announcement,
which Qt sends from 6.8 on and a reader speaks as it comes), or as an object
with the notification role that appears with the text (before 6.8). The walk
listens for the first and reads the tree for the second.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

PROGRAM, PAGESERVER = sys.argv[1], sys.argv[2]
MAIN = "Dalvent's Ruvud Zelvo Generator"
WAIT = 20.0


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "ruvud-zelvo":
            return app
    return None


def states(node):
    try:
        return node.getState()
    except Exception:
        return None


def showing(node):
    state = states(node)
    return state is not None and state.contains(pyatspi.STATE_SHOWING)


def walk(node, depth=0):
    """Every showing node below `node`, depth first."""
    if node is None or depth > 40:
        return
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is None or not showing(child):
            continue
        yield child
        yield from walk(child, depth + 1)


def describe(node):
    if node is None:
        return "(nothing)"
    try:
        return "%s %r" % (node.getRoleName(), node.name)
    except Exception:
        return "(gone)"


def windows():
    app = application()
    if app is None:
        return []
    return [w for w in (app.getChildAtIndex(i) for i in range(app.childCount))
            if w is not None and showing(w)]


def window_of(node):
    while node is not None:
        parent = node.parent
        if parent is not None and parent.getRole() == pyatspi.ROLE_APPLICATION:
            return node
        node = parent
    return None


def focus():
    """The focused control, or the active window when none in it has the focus."""
    active = None
    for window in windows():
        state = states(window)
        if state is None or not state.contains(pyatspi.STATE_ACTIVE):
            continue
        active = window
        # The parts of a control (a box's view) and the container of one (a
        # row of buttons) may say they are focused too: the control is the
        # one that can take the focus.
        found = window if state.contains(pyatspi.STATE_FOCUSED) else None
        for node in walk(window):
            state = states(node)
            if state is not None and state.contains(pyatspi.STATE_FOCUSED):
                if state.contains(pyatspi.STATE_FOCUSABLE):
                    return node
                found = node
        if found is not None:
            return found
    return active


# The texts of the announcements the program made since the last step began.
announced = []


def on_announcement(event):
    try:
        app = event.source.getApplication()
        if app is None or app.name != "ruvud-zelvo":
            return
    except Exception:
        return
    announced.append(event.any_data if isinstance(event.any_data, str) else "")


def pause(seconds):
    """Waits, and meanwhile lets the bus deliver its events: they are
    dispatched from this process's main context, which nothing else runs."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        left = deadline - time.monotonic()
        if left <= 0:
            return
        time.sleep(min(left, 0.02))


def until(what, check, timeout=WAIT):
    deadline = time.monotonic() + timeout
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() > deadline:
            return None
        pause(0.1)


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "60"] + list(keys), check=True)


def typed(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)


def texts(node):
    """The text of every showing node below `node`."""
    found = []
    for each in walk(node):
        try:
            text = each.queryText()
            found.append(text.getText(0, text.characterCount))
        except Exception:
            pass
        if each.name:
            found.append(each.name)
    return found


def browser_window(window):
    """The browser: a window of its own, named after its page (the name
    follows the load, "Working..." and the host before the title)."""
    return window.getRole() == pyatspi.ROLE_FRAME and window.name != MAIN


BROWSER = browser_window


def named_window(name):
    for window in windows():
        if (window.name == name) if isinstance(name, str) else name(window):
            return window
    return None


# What a step checks besides the focus; each returns an error or None.
def numbers_heard(zelvo):
    pattern = r"\d+(, \d+)*\." + (r" These numbers are filled with Zelvo\." if zelvo else "$")

    def check():
        heard = [text for text in announced if re.match(pattern, text)]
        if len(heard) > 1:
            return "the draw was announced %d times: %r" % (len(heard), heard)
        shown = [node for node in walk(named_window(MAIN))
                 if node.getRole() == pyatspi.ROLE_NOTIFICATION and re.match(pattern, node.name)]
        if heard and shown:
            return "the draw was both announced and shown in a notification: a reader says it twice"
        if heard or shown:
            return None
        return "no announcement and no notification with the draw (%s): %r announced" % (
            pattern, announced)
    return check


def numbers_cleared(count):
    """The shown panel's number labels show "*" again (read as "No number"),
    and no number is left."""
    def check():
        labels = [node.name for node in walk(named_window(MAIN))
                  if node.getRole() == pyatspi.ROLE_LABEL]
        numbers = [name for name in labels if re.fullmatch(r"\d+", name or "")]
        if numbers:
            return "numbers still shown after Clear: %r" % numbers
        if labels.count("No number") < count:
            return "%d of the %d number labels read \"No number\"" % (
                labels.count("No number"), count)
        return None
    return check


def panel_shows(name):
    def check():
        main = named_window(MAIN)
        for node in walk(main):
            if node.name == name and node.getRole() != pyatspi.ROLE_IMAGE:
                return None
        return "the panel %r is not showing" % name
    return check


def menus_closed():
    main = named_window(MAIN)
    for node in walk(main):
        if node.getRole() in (pyatspi.ROLE_MENU_BAR, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_MENU) \
                and states(node).contains(pyatspi.STATE_FOCUSED):
            return "%s still says it has the focus" % describe(node)
    return None


def window_taller(name, than):
    def check():
        window = named_window(name)
        if window is None:
            return "no window %r" % name
        height = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).height
        return None if height > than else "%r is %d high, not more than %d" % (name, height, than)
    return check


def page_text(text):
    def check():
        window = named_window(BROWSER)
        if window is None:
            return "no browser window"
        return None if any(text in t for t in texts(window)) else \
            "the page's text %r is not in the browser's tree" % text
    return check


def requests_grew(log, before):
    def check():
        with open(log) as f:
            return None if len(f.readlines()) > before[0] else "the page was not asked again"
    return check


def main():
    # What a screen reader does as it starts: it turns the desktop's
    # accessibility on, and programs that start then show themselves. The
    # bus of newer at-spi2-core (2.62 on Debian testing) has dropped the screen reader's own
    # switch; there the reader turns on the general one.
    status = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                             "/org/a11y/bus", "org.freedesktop.DBus.Properties.GetAll",
                             "string:org.a11y.Status"], check=True, capture_output=True,
                            text=True).stdout
    switch = "ScreenReaderEnabled" if '"ScreenReaderEnabled"' in status else "IsEnabled"
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                    "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                    "string:org.a11y.Status", "string:" + switch,
                    "variant:boolean:true"], check=True, stdout=subprocess.DEVNULL)
    # Registered before the program starts, as a reader's is: the program's
    # side of AT-SPI reads at its start which events anyone listens for.
    pyatspi.Registry.registerEventListener(on_announcement, "object:announcement")
    work = tempfile.mkdtemp(prefix="readerwalk.")
    port_file = os.path.join(work, "port")
    requests = os.path.join(work, "requests.log")
    open(requests, "w").close()
    server = subprocess.Popen(["/usr/bin/python3", PAGESERVER, port_file, requests])
    until("port", lambda: os.path.exists(port_file) and open(port_file).read().strip())
    proxy = "http://127.0.0.1:" + open(port_file).read().strip()
    env = dict(os.environ, http_proxy=proxy, https_proxy=proxy, no_proxy="")
    program = subprocess.Popen([PROGRAM], env=env)
    try:
        if not until("main window", lambda: any(
                w.name == MAIN and any(n.getRole() == pyatspi.ROLE_MENU_BAR for n in walk(w))
                for w in windows())):
            fail("the main window did not appear on the accessibility bus")
        run(requests)
    finally:
        program.kill()
        program.wait()
        server.kill()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)
    print("PASS", flush=True)


GAMES = ["Ruvud 649", "Pick 3", "Ontario 49", "Super 7", "Lottario"]


def run(requests):
    asked = [0]

    def note_requests():
        with open(requests) as f:
            asked[0] = len(f.readlines())
        return None

    # Each step: the keys, the window and the control that then have the
    # focus, and what else must hold. "*" is any control of that window.
    steps = [
        ([], MAIN, "Ruvud 649", None),
        (["Return"], MAIN, "Back", panel_shows("Ruvud 649")),
        (["Tab"], MAIN, "Clear", None),
        (["Tab"], MAIN, "Generate", None),
        (["Return"], MAIN, "Generate", numbers_heard(False)),
        (["Tab"], MAIN, "Add/Remove Zelvo", None),
        (["Return"], "Add/Remove Zelvo", "Zelvo text", None),
        ("type:seven", "Add/Remove Zelvo", "Zelvo text", None),
        (["Tab", "Tab", "Tab"], "Add/Remove Zelvo", "Click Here To Learn More About Zelvo . . .",
         None),
        (["space"], "Add/Remove Zelvo", "Click Here To Learn More About Zelvo . . .",
         window_taller("Add/Remove Zelvo", 380)),
        (["Tab", "Tab"], "Add/Remove Zelvo", "OK", None),
        (["Return"], MAIN, "Add/Remove Zelvo", None),
        (["shift+Tab"], MAIN, "Generate", None),
        (["space"], MAIN, "Generate", numbers_heard(True)),
        (["shift+Tab"], MAIN, "Clear", None),
        (["Return"], MAIN, "Clear", numbers_cleared(6)),
        (["Tab", "Tab", "Tab"], MAIN, "Rules", None),
        ("rules", MAIN, "Rules", None),
        (["Tab"], MAIN, "Ruvud 649 results", note_requests),
        (["Return"], BROWSER, "http://results.ruvud.example/ruvud649.html", page_text("Served.")),
        (["alt+d"], BROWSER, "*", None),
        (["shift+Tab"], BROWSER, "Search", None),
        (["shift+Tab"], BROWSER, "Home", None),
        (["Return"], BROWSER, "Home", requests_grew(requests, asked)),
        (["F5"], BROWSER, "Home", None),
        (["alt+F4"], MAIN, "Ruvud 649 results", None),
        (["Escape"], MAIN, "Ruvud 649", panel_shows("Game menu")),
    ]
    for game in GAMES[1:]:
        steps += [
            (["Right"], MAIN, game, None),
            (["Return"], MAIN, "Back", panel_shows(game)),
            (["Escape"], MAIN, game, panel_shows("Game menu")),
        ]
    steps += [
        (["Right"], MAIN, "Custom", None),
        (["Return"], "Info.", "OK", None),
        (["Return"], MAIN, "Custom", panel_shows("Game menu")),
        (["alt+f"], MAIN, "Internet", None),
        (["Escape", "Escape"], MAIN, "Custom", menus_closed),
        (["alt+a"], MAIN, "Help", None),
        (["Return"], "Help", "*", None),
        (["Escape"], MAIN, "Custom", menus_closed),
        (["alt+a", "Down"], MAIN, "About...", None),
        (["Return"], "About Dalvent's Ruvud Zelvo Generator", "OK", None),
        (["Tab"], "About Dalvent's Ruvud Zelvo Generator", "ruvud.zelvo@orvane.example", None),
        (["Escape"], MAIN, "Custom", menus_closed),
    ]

    for number, (keys, window, control, check) in enumerate(steps):
        what = "step %d (%s): " % (number, keys)
        pause(0)
        del announced[:]
        if keys == "rules":
            # Each rules box in turn, OK by Return, until the panel has the
            # focus again.
            for _ in range(6):
                if until("box", lambda: window_of(focus()) is not None
                         and window_of(focus()).name != MAIN, 2.0) is None:
                    break
                key("Return")
                until("closed", lambda: focus() is not None, 2.0)
        elif isinstance(keys, str) and keys.startswith("type:"):
            typed(keys[5:])
        elif keys:
            key(*keys)

        def arrived():
            node = focus()
            top = window_of(node) if node is not None else None
            if top is None or not (top.name == window if isinstance(window, str)
                                   else window(top)):
                return None
            if control != "*" and node.name != control:
                return None
            return node
        node = until("focus", arrived)
        if node is None:
            now = focus()
            for each in walk(window_of(now)):
                print("  ", describe(each), states(each).getStates())
            fail(what + "expected the focus on %r in %r, found %s in %s" % (
                control, window, describe(now), describe(window_of(now))))
        if not showing(node) and node is not window_of(node):
            fail(what + "the focused %s is not on screen" % describe(node))
        if check is not None:
            problem = None
            for _ in range(int(WAIT * 10)):
                problem = check()
                if problem is None:
                    break
                pause(0.1)
            if problem is not None:
                fail(what + problem)
        print("ok: %s -> %s in %s%s" % (keys, describe(node), describe(window_of(node)),
                                        "".join(" (announced %r)" % text for text in announced)),
              flush=True)


if __name__ == "__main__":
    main()
