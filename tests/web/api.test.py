#!/usr/bin/env python3
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# The web view's HTTP interface, with -X: the token is needed on every path,
# GET /state and GET /svg give the run as it stands, POST /key, /click and
# /wheel act as the window's input and refuse what is not input, and F10 ends
# the run with status 0 and the console a headless run writes. A port that is
# taken is refused.
#   api.test.py <circuit program>
# KIRVAN_UPDATE_GOLDEN=1 rewrites circuit.svg, the picture once settled, and
# api.stderr, the console after the address.
import json
import os
import re
import subprocess
import sys
import time
import urllib.request

from webtest import Run, eventually, expect, fail, request

HERE = os.path.dirname(os.path.abspath(__file__))
REFUSED = (403, "this address needs the token the program printed\n")
BAD_KEY = (400, "the key must be one printable character, F1 to F35, Left, Up, Right or Down\n")
BAD_CLICK = (400, "a click is \"x y\", picture pixels from 0 to 4095\n")
BAD_WHEEL = (400, "a wheel step is \"in x y\" or \"out x y\", picture pixels 0 to 4095\n")


def state(time, na, nb, y, a, b):
    probes = [{"label": label, "level": level}
              for label, level in (("na", na), ("nb", nb), ("y", y), ("a", a))]
    switches = [{"label": "a:a", "level": a}, {"label": "b:b", "level": b}]
    return {"time": time, "halted": False, "probes": probes, "switches": switches}


def check_token(run):
    wrong = "0" * 32 if run.token != "0" * 32 else "1" * 32
    for path in ("/", "/svg", "/state", "/events"):
        expect("GET " + path + " without the token", run.get(path, token=False), REFUSED)
        expect("GET " + path + " with a wrong token",
               request_with(run, path, wrong), REFUSED)
        expect("GET " + path + " with the token cut short",
               request_with(run, path, run.token[:-1]), REFUSED)
    expect("POST /key without the token", run.post("/key", "b", token=False), REFUSED)


def check_port_taken(program, run):
    second = subprocess.run([program, "-X", "-b", run.port], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, timeout=20)
    expect("a second run on the same port", (second.returncode, second.stderr),
           (1, f"-b {run.port}: cannot serve on 127.0.0.1:{run.port} "
               "(the port is taken or not allowed)\n"))


def request_with(run, path, token):
    return request(run.base + path + "?token=" + token)


# The centre of each lettered pane, in picture pixels, in drawing order: the
# switches a (1a) and b (2a), whose letters sit in their panes' middle, then
# the probes na (1c), nb (2c), y (3c) and a (3a).
def lettered_centres(svg):
    boxes = re.findall(r'<g><rect x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)"', svg)
    return [(int(x) + int(w) // 2, int(y) + int(h) // 2) for x, y, w, h in boxes]


def check_golden(what, name, text):
    golden = os.path.join(HERE, name)
    if os.environ.get("KIRVAN_UPDATE_GOLDEN") == "1":
        with open(golden, "w") as out:
            out.write(text)
    with open(golden) as expected:
        expect(f"{what} ({name})", text, expected.read())


def main(program):
    run = Run(program, "-X")
    try:
        check_token(run)
        check_port_taken(program, run)
        eventually("GET /state once settled", run.state, state(20, "1", "1", "0", "0", "0"))
        status, svg = run.get("/svg")
        expect("GET /svg status", status, 200)
        check_golden("GET /svg once settled", "circuit.svg", svg)
        expect("GET / is the page", "<title>Kirvan schematic</title>" in run.get("/")[1], True)

        for body in ("", "ab", "F0", "F36", "left", "\x01", "a\n", "F1,F2"):
            expect(f"POST /key {body!r}", run.post("/key", body), BAD_KEY)
        for body in ("", "1", "1 2 3", "-1 5", "5 4096", "x y"):
            expect(f"POST /click {body!r}", run.post("/click", body), BAD_CLICK)
        for body in ("", "up 1 2", "in 1", "out 1 2 3", "in -1 2"):
            expect(f"POST /wheel {body!r}", run.post("/wheel", body), BAD_WHEEL)
        expect("GET /state after refused input", run.state(), state(20, "1", "1", "0", "0", "0"))

        check_events(run)
        eventually("GET /state after the key b", run.state, state(40, "1", "0", "0", "0", "1"))
        switch_a = lettered_centres(svg)[0]
        click = f"{switch_a[0]} {switch_a[1]}"
        expect("POST /click on switch a", run.post("/click", click), (204, ""))
        eventually("GET /state after the click", run.state, state(60, "0", "0", "1", "1", "1"))
        expect("POST /click beside every pane", run.post("/click", "0 0"), (204, ""))
        check_super_probes(run)
        expect("POST /key F10", run.post("/key", "F10"), (204, ""))
        expect("the exit status after F10", run.wait(), 0)
        check_console(run)
    finally:
        run.close()


def next_frame(stream):
    """The data of the next frame event of a server-sent event stream."""
    event = None
    for line in stream:
        line = line.decode().rstrip("\n")
        if line.startswith("event: "):
            event = line[len("event: "):]
        elif line.startswith("data: ") and event == "frame":
            return json.loads(line[len("data: "):])


# The stream starts with the whole picture; a key then sends only the run of
# elements that changed, up to the frame of the settled state. The page's
# test shows that the page applies them.
def check_events(run):
    with urllib.request.urlopen(run.url("/events"), timeout=10) as stream:
        first = next_frame(stream)
        expect("the first frame's picture", first.get("svg"), run.get("/svg")[1])
        expect("POST /key b", run.post("/key", "b"), (204, ""))
        # A page that fell behind by a frame is sent the whole picture again.
        frame, changes = first, 0
        while frame["state"]["time"] < 40:
            following = next_frame(stream)
            if following["frame"] == frame["frame"] + 1:
                expect("a following frame sends only what changed", "svg" in following, False)
                changes += 1
            frame = following
        expect("some frame came as a change", changes > 0, True)
        expect("the settled frame's probes", frame["state"]["probes"],
               state(40, "1", "0", "0", "0", "1")["probes"])


# F8 shows the super probes, gathered once from the first picture: the six
# lettered panes and 13 of them, however many frames are drawn.
def check_super_probes(run):
    lettered = lambda: run.get("/svg")[1].count("<g>")
    expect("POST /key F8", run.post("/key", "F8"), (204, ""))
    eventually("lettered panes with the super probes shown", lettered, 19)
    time.sleep(0.3)
    expect("lettered panes ten frames later", lettered(), 19)


def check_console(run):
    after_address = run.stderr().split("\n", 1)[1]
    check_golden("standard error after the address", "api.stderr", after_address)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        fail("usage: api.test.py <circuit program>")
    main(sys.argv[1])
