#!/usr/bin/python3
"""orcawalk.py LAUNCHER PROGRAM PAGESERVER

Walks the program with a real screen reader, as a blind user does: Orca
runs with its debug log, the walk presses keys on the X server (xdotool),
and after each step it reads in Orca's log what Orca spoke, and compares it
with what the step must make heard. Orca's log is the only thing read: what
a user hears of the program, from outside it. Each step waits for the lines
it needs in the log (or for Orca to fall silent after them), never for a
fixed time.

Runs on the desktop lane inside a session bus of its own, so the Orca it
starts (through LAUNCHER, which keeps it from meeting the Orca of another
session on the machine) speaks only of this program. Speech goes to
speech-dispatcher and a sound card that plays nothing; Orca writes every
utterance to its log either way.

Exits 77 (the row is skipped) with the reason where Orca cannot run here.
"""
import os
import pty
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import tty

LAUNCHER, PROGRAM, PAGESERVER = sys.argv[1], sys.argv[2], sys.argv[3]
MAIN = "Dalvent's Ruvud Zelvo Generator"
WAIT = 30.0
# Orca has said all a step makes it say once it has been silent this long
# after the step's last expected line (it speaks a step within a few
# milliseconds of the events; the figure only bounds a slow machine's gaps).
QUIET = 1.5
SKIP = 77
KNOWN_ORCAS = ("43", "48", "51")
TRACE = os.environ.get("RUVUD_ORCA_TRACE") == "1"


def skip(reason):
    print("SKIP: " + reason, flush=True)
    sys.exit(SKIP)


failures = []


def fail(message):
    print("FAIL: " + message, flush=True)
    failures.append(message)


class Log:
    """Orca's debug log, read as it grows: each utterance once."""

    STAMP = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - ")
    # "SPEECH OUTPUT: 'text'", with the voice after it as a dict, a list of
    # them (Orca 43) or as words.
    SPEECH = re.compile(r"^SPEECH OUTPUT: '(.*?)'(\s*[\[{].*[\]}]|\s+\S.*)?\s*$", re.S)

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.pending = ""
        self.entries = []  # every log entry read so far
        self.finished = 0  # how many of them are whole
        self.spoken = []  # every utterance in the whole entries
        self.busy = 0  # how many lines are signs of work, not of idling
        self.idle = False  # whether the last entry is one of idling

    def read(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                f.seek(self.offset)
                chunk = f.read()
                self.offset = f.tell()
        except OSError:
            return
        lines = (self.pending + chunk).split("\n")
        self.pending = lines.pop()  # an unfinished line waits for the rest
        for line in lines:
            match = self.STAMP.match(line)
            if match:
                self.finish()
                self.entries.append(line[match.end():])
                self.idle = bool(IDLE.match(self.entries[-1]))
                self.busy += not self.idle
            elif self.entries:
                # An utterance of several lines goes on without a stamp, and
                # so do the reports of input events.
                self.entries[-1] += "\n" + line.strip()
                self.busy += not self.idle

    def finish(self):
        """The last entry is whole once the next one starts."""
        if not self.entries or self.finished == len(self.entries):
            return
        self.finished = len(self.entries)
        match = self.SPEECH.match(self.entries[-1])
        if match:
            self.spoken.append(match.group(1))
            if TRACE:
                print("    orca: %r" % match.group(1), flush=True)


log = None
orca = None


def spoken_since(mark):
    log.read()
    return log.spoken[mark:]


def mark():
    log.read()
    return len(log.spoken)


def wait_for(start, patterns, timeout=WAIT, quiet=True):
    """Waits until each pattern (in order) matches an utterance since `start`;
    then until Orca has been quiet for a moment. Returns the utterances, or
    None when a pattern never came."""
    deadline = time.monotonic() + timeout
    while True:
        heard = spoken_since(start)
        at = 0
        for pattern in patterns:
            while at < len(heard) and not re.search(pattern, heard[at]):
                at += 1
            if at == len(heard):
                break
            at += 1
        else:
            return settle(start) if quiet else heard
        if orca.poll() is not None:
            skip("Orca ended during the walk (status %s)" % orca.returncode)
        if time.monotonic() > deadline:
            return None
        time.sleep(0.05)


# What Orca logs when nothing happens: every two seconds Orca 48 empties
# its generators' cache (and looks up the active script half a second
# later) and Orca 51 its caches; now and then Orca 51 tries to reach a
# braille display. Such lines alone are no sign that a step is still being
# spoken.
IDLE = re.compile(r"^(GENERATOR: Clearing cache\.|SCRIPT MANAGER: Active script is: "
                  r"|AXCacheManager: Invalidating caches Generator\."
                  r"|BRAILLE: (Attempting connection with|BrlAPI Connection is unavailable))")


def settle(start):
    """The utterances since `start` once Orca has been quiet for QUIET."""
    count = -1
    quiet_since = time.monotonic()
    while True:
        heard = spoken_since(start)
        log.read()
        if log.busy != count:
            count = log.busy
            quiet_since = time.monotonic()
        elif time.monotonic() - quiet_since >= QUIET:
            return heard
        time.sleep(0.05)


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "80"] + list(keys), check=True)


def typed(text):
    subprocess.run(["xdotool", "type", "--delay", "80", text], check=True)


def step(row, keys, expected, forbidden=(), typing=None, quiet=True):
    """Presses `keys` (or types `typing`), then waits until Orca has said each
    of `expected` (regular expressions, in order) and, unless `quiet` is
    false, until it has fallen silent; then checks that it said none of
    `forbidden`. Returns what it said, or None on a failure."""
    start = mark()
    if typing is not None:
        typed(typing)
    elif keys:
        key(*keys)
    heard = wait_for(start, expected, quiet=quiet)
    label = "%s: %s" % (row, " ".join(keys) if keys else repr(typing))
    if heard is None:
        fail("%s: Orca did not say %r; it said %r" % (label, expected, spoken_since(start)))
        return None
    for pattern in forbidden:
        said = [text for text in heard if re.search(pattern, text)]
        if said:
            fail("%s: Orca said %r (matching %r)" % (label, said, pattern))
            return None
    print("ok: %s -> %r" % (label, heard), flush=True)
    return heard


def accessibility_on():
    # What a desktop does when a screen reader is wanted: the toolkits read
    # this as they start. (Debian testing's bus has no such property; Orca
    # turns the toolkits on itself there.)
    for prop in ("ScreenReaderEnabled", "IsEnabled"):
        subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                        "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                        "string:org.a11y.Status", "string:" + prop, "variant:boolean:true"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def terminal_to(path):
    """A terminal whose output is copied to `path` as it comes. Orca writes
    its log through a buffer, which it fills before it writes; into a
    terminal it writes each line as it ends."""
    master, slave = pty.openpty()
    tty.setraw(slave)  # the lines as written, without carriage returns

    def copy():
        with open(path, "ab") as out:
            while True:
                try:
                    data = os.read(master, 65536)
                except OSError:
                    return
                if not data:
                    return
                out.write(data)
                out.flush()
    threading.Thread(target=copy, daemon=True).start()
    # The walk holds its end open, so the copy never ends before the walk.
    terminals.append(slave)
    return os.ttyname(slave)


terminals = []


def start_orca(work):
    global log, orca
    if not os.path.exists("/usr/bin/orca"):
        skip("Orca is not installed (/usr/bin/orca); scripts/install-deps.sh installs it")
    try:
        import speechd  # noqa: F401  (Orca speaks through it)
    except ImportError:
        skip("speech-dispatcher's python module (python3-speechd) is missing")
    # Speech goes to ALSA (the default, a sound server, is not there and
    # holds every request until it gives up), and ALSA's sound card plays
    # nothing. Both settings are in this session's own home.
    with open(os.path.join(os.environ["HOME"], ".asoundrc"), "w") as f:
        f.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
    speechd = os.path.join(os.environ.get("XDG_CONFIG_HOME", os.environ["HOME"] + "/.config"),
                           "speech-dispatcher")
    os.makedirs(speechd, exist_ok=True)
    with open(os.path.join(speechd, "speechd.conf"), "w") as f:
        f.write('AudioOutputMethod "alsa"\nLogDir "default"\n')
    path = os.path.join(work, "orca.log")
    output = open(os.path.join(work, "orca.out"), "w")
    # What the walk expects Orca to say allows the words of the Orca of
    # Debian 12 (43), 13 (48) and testing (51), which say some things in
    # other words ("push button" or "button", "Internet menu" for an item
    # that opens a submenu). Another version's words are not known.
    version = subprocess.run(["/usr/bin/orca", "--version"], capture_output=True,
                             text=True).stdout
    found = re.search(r"Orca version (\d+)\.", version)
    if found and found.group(1) not in KNOWN_ORCAS:
        skip("Orca %s: the walk knows the words of Orca %s only"
             % (found.group(1), ", ".join(KNOWN_ORCAS)))
    # A settings folder of the walk's own where Orca takes one (Orca 51 of
    # Debian testing no longer does: there its settings go to this session's
    # own home).
    helped = subprocess.run(["/usr/bin/orca", "--help"], capture_output=True, text=True).stdout
    settings = ["-u", os.path.join(work, "orca-settings")] if "--user-prefs" in helped else []
    orca = subprocess.Popen(["/usr/bin/python3", LAUNCHER, "--debug-file", terminal_to(path)]
                            + settings, stdout=output, stderr=subprocess.STDOUT)
    log = Log(path)
    # Orca is ready once it has said that it is on.
    deadline = time.monotonic() + WAIT
    while not spoken_since(0):
        if orca.poll() is not None or time.monotonic() > deadline:
            output.flush()
            with open(os.path.join(work, "orca.out")) as f:
                said = f.read().strip()[-2000:]
            if orca.poll() is None:
                orca.kill()
                orca.wait()
            skip("Orca did not start (status %s): %s" % (orca.returncode, said or "no output"))
        time.sleep(0.1)


def main():
    work = tempfile.mkdtemp(prefix="orcawalk.")
    accessibility_on()
    start_orca(work)
    port_file = os.path.join(work, "port")
    requests = os.path.join(work, "requests.log")
    open(requests, "w").close()
    server = subprocess.Popen(["/usr/bin/python3", PAGESERVER, port_file, requests])
    deadline = time.monotonic() + WAIT
    while not (os.path.exists(port_file) and open(port_file).read().strip()):
        if time.monotonic() > deadline:
            server.kill()
            print("FAIL: the page server did not start", flush=True)
            sys.exit(1)
        time.sleep(0.05)
    proxy = "http://127.0.0.1:" + open(port_file).read().strip()
    env = dict(os.environ, http_proxy=proxy, https_proxy=proxy, no_proxy="")
    program = subprocess.Popen([PROGRAM], env=env)
    try:
        walk()
    finally:
        program.kill()
        program.wait()
        server.kill()
        server.wait()
        orca.terminate()
        try:
            orca.wait(10)
        except subprocess.TimeoutExpired:
            orca.kill()
            orca.wait()
        if failures or TRACE:
            keep = os.environ.get("RUVUD_ORCA_LOG")
            if keep:
                shutil.copy(os.path.join(work, "orca.log"), keep)
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print("%d step(s) failed" % len(failures), flush=True)
        sys.exit(1)
    print("PASS", flush=True)


NUMBERS = r"\d+(, \d+)+\."


def walk():
    # The first key comes as soon as the first picture is read, as a user
    # who knows the program presses it.
    if step("main window", [], [re.escape(MAIN), r"Ruvud 649"], quiet=False) is None:
        return
    if os.environ.get("RUVUD_ORCA_PROBE"):
        for keys in os.environ["RUVUD_ORCA_PROBE"].split(";"):
            if keys.startswith("type:"):
                step("probe", [], [], typing=keys[5:])
            else:
                step("probe", keys.split(), [])
        return

    # The menus, opened by their keys 20 times in a row, the first as the
    # first key after the start: each stays open, its first item read, until
    # Down reads the next item and Escape closes it. A menu that closes by
    # itself lets the window be read again, and Down moves among the pictures.
    opened = 0
    menus = [("alt+f", "Internet", "Add/Remove Zelvo"), ("alt+a", "Help", "About...")]
    for number in range(20):
        keys, first, second = menus[number % 2]
        row = "menus (opening %d)" % (number + 1)
        if step(row, [keys], [r"^%s( menu)?\.?$" % re.escape(first)], [re.escape(MAIN)]) is None \
                or step(row, ["Down"], [r"^%s\.?$" % re.escape(second)], [r"image|Game menu"]) \
                is None:
            # Back to the game menu's first picture for the next opening.
            key("Escape", "Escape", "Escape")
            settle(mark())
            continue
        step(row, ["Escape", "Escape"], [r"Ruvud 649"])
        opened += 1
    print("the menus stayed open in %d of 20 keyboard openings" % opened, flush=True)

    # The pictures of the game menu are pressed as buttons.
    step("pictures", ["Right"], [r"^Pick 3 (push )?button"])
    step("pictures", ["Left"], [r"^Ruvud 649 (push )?button"])

    # Help: read from the keyboard, its text one stop after another.
    step("help", ["alt+a", "Return"], [r"^Help frame", r"Welcome to the Dalvents Ruvud"])
    step("help", ["Tab"], [r"What is Zelvo you ask"])
    step("help", ["Escape"], [r"Ruvud 649"])

    # About: the version, and the contact address as a link.
    heard = step("about", ["alt+a", "Down", "Return"],
                 [r"^About " + re.escape(MAIN) + " dialog", r"OK (push )?button"])
    if heard is not None and not any(re.search(r"Version 1\.0", text) for text in heard):
        fail("about: the version was not read: %r" % heard)
    step("about", ["Tab"], [r"ruvud\.zelvo@orvane\.example link"])
    step("about", ["Escape"], [r"Ruvud 649"])

    # A game panel: the fresh draw is heard, and can be read again.
    step("game panel", ["Return"], [r"^Ruvud 649", r"^Back (push )?button"])
    step("game panel", ["Tab", "Tab"], [r"^Generate (push )?button"])
    heard = step("game panel", ["Return"], [NUMBERS])
    if heard is not None:
        drawn = re.findall(r"\d+", [text for text in heard if re.search(NUMBERS, text)][0])
        # Flat review (the keypad's review keys) reads the window line by
        # line, from the line of the focus up (KP_Home) to the line of the
        # number boxes, which it reads as they stand: side by side, no
        # commas (the announcement has them).
        row = "numbers read again"
        boxes = r"(^|\s)%s(\s|$)" % r"\s+".join(drawn)
        start = mark()
        key("KP_Up")
        for _ in range(8):
            said = settle(start)
            if any(re.search(boxes, text) for text in said):
                print("ok: %s -> %r" % (row, said), flush=True)
                break
            if orca.poll() is not None:
                skip("Orca ended during the walk (status %s)" % orca.returncode)
            key("KP_Home")
        else:
            fail("%s: flat review never read the number boxes %s: %r" % (row, drawn, said))
    step("game panel", ["Tab"], [r"^Add/Remove Zelvo (push )?button"])

    # The luck-text window: the explanation is read only while it is open,
    # and the line that opens it says what it does.
    explanation = r"Our world is composed of numbers"
    step("luck window", ["Return"], [r"^Add/Remove Zelvo dialog", r"^Zelvo text"],
         [explanation])
    step("luck window", [], [], typing="seven")
    step("learn more", ["Tab", "Tab", "Tab"],
         [r"^Click Here To Learn More About Zelvo( ?\.){3} (collapsed )?(push )?button"])
    step("learn more", ["space"], [r"Explanation shown|expanded"])
    step("luck window", ["shift+Tab", "Return"], [r"Possible words you might want to use"])
    # Back from a box, Orca 51 says the window's title without its role.
    step("luck window", ["Return"], [r"^Add/Remove Zelvo( dialog)? .*" + explanation,
                                     r"^Show me sample words! (push )?button"])
    step("learn more", ["Tab", "space"], [r"Explanation hidden|collapsed"])
    step("luck window", ["shift+Tab", "Return"], [r"Possible words you might want to use"])
    step("luck window", ["Return"], [r"^Add/Remove Zelvo( dialog)?\.?$",
                                     r"^Show me sample words! (push )?button"], [explanation])
    # The box is read with its text selected, the text once.
    heard = step("luck window", ["shift+Tab", "shift+Tab"], [r"^Zelvo text"])
    if heard is not None:
        said = [text for text in heard if re.search(r"\bseven\b", text)]
        if len(said) != 1:
            fail("luck window: the luck text was read %d times: %r" % (len(said), heard))
    step("luck window", ["Tab", "Return"], [r"^Add/Remove Zelvo (push )?button"])

    # Generate with Zelvo, then Clear.
    step("game panel", ["shift+Tab"], [r"^Generate (push )?button"])
    step("game panel", ["space"], [NUMBERS + r" These numbers are filled with Zelvo\."])
    step("clear", ["shift+Tab"], [r"^Clear (push )?button"])
    step("clear", ["Return"], [r"Numbers cleared"])

    # The results page: the browser's caption is told as it changes.
    step("results", ["Tab", "Tab", "Tab", "Tab"], [r"^Ruvud 649 results (push )?button"])
    step("results", ["Return"], [r"^Loopback page"])
    step("results", ["alt+F4"], [r"^Ruvud 649 results (push )?button"])

    # The rules boxes, each read with its button; then a menu again.
    step("rules", ["shift+Tab"], [r"^Rules (push )?button"])
    start = mark()
    key("Return")
    for _ in range(8):
        if wait_for(start, [r"OK (push )?button"]) is None:
            break
        said = settle(start)
        if any(re.search(r"^Rules (push )?button", text) for text in said):
            break
        start = mark()
        key("Return")
    step("menus (after the rules)", ["alt+f"], [r"^Internet( menu)?\.?$"], [re.escape(MAIN)])
    step("menus (after the rules)", ["Down"], [r"^Add/Remove Zelvo\.?$"])
    step("menus (after the rules)", ["Escape"], [r"^File"])

    # Exit asks first; No keeps the program.
    step("exit", ["Escape"], [r"^Rules (push )?button"])
    step("exit", ["alt+f"], [r"^Internet( menu)?\.?$"])
    step("exit", ["Up"], [r"^Exit"])
    step("exit", ["Return"], [r"alert|dialog", r"(Yes|No) (push )?button"])
    step("exit", ["Escape"], [r"."])


if __name__ == "__main__":
    main()
