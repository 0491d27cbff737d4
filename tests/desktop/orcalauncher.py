#!/usr/bin/python3
"""orcalauncher.py [ORCA-ARGUMENT...]

Runs the machine's Orca (/usr/bin/orca, unchanged) so that it minds only the
Orca processes of its own session. At its start Orca looks for every other
Orca process of the user on the machine and refuses to run beside one; on a
machine where other sessions run their own Orca at the same time, that would
be theirs. Here an Orca counts as another only when it shares this one's
session bus.
"""
import os
import sys

ORCA = "/usr/bin/orca"


def same_session(pid):
    mine = os.environ.get("DBUS_SESSION_BUS_ADDRESS", "")
    try:
        with open("/proc/%d/environ" % pid, "rb") as f:
            variables = f.read().split(b"\0")
    except OSError:
        return False
    return ("DBUS_SESSION_BUS_ADDRESS=" + mine).encode() in variables


def main():
    with open(ORCA) as f:
        source = f.read()
    sys.argv[0] = ORCA
    scope = {"__name__": "orca_launcher", "__file__": ORCA}
    exec(compile(source, ORCA, "exec"), scope)
    # Orca 43 names the check otherOrcas, Orca 51 other_orcas.
    for name in ("otherOrcas", "other_orcas"):
        others = scope.get(name)
        if others is not None:
            scope[name] = (lambda found: lambda: [p for p in found() if same_session(p)])(others)
    sys.exit(scope["main"]())


if __name__ == "__main__":
    main()
