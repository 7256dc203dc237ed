#!/usr/bin/env python3
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# The page in headless Chromium, with -X so that the page is the run's only
# window: it shows the schematic with lettered levels, a click on a switch's
# pane and a typed key change the probes and the waveform strip, the wheel
# zooms, and F10 ends the run with status 0.
#   page.test.py <circuit program>
import sys

from webtest import Browser, Run, eventually, expect, fail

# The lettered panes in drawing order: the switches a (1a) and b (2a), whose
# letters sit in the middle of their panes, then the probes na (1c), nb (2c),
# y (3c) and a (3a).
LETTERS = "Array.from(document.querySelectorAll('#picture svg > g text'))" \
          ".map(t => t.textContent).join('')"
PROBES = "document.getElementById('probes').textContent"
BOXES = "Array.from(document.querySelectorAll('#picture svg > g rect')).map(r => {" \
        " const b = r.getBoundingClientRect(); return [b.x, b.y, b.width, b.height]; })"
STATUS = "document.getElementById('status').textContent"
# The colour at the right end of each row of the waveform strip: the probes'
# latest levels.
STRIP_ENDS = "(() => { const c = document.getElementById('strip');" \
             " const g = c.getContext('2d'); const rows = (c.height - 14) / 16;" \
             " return Array.from({length: rows}, (_, r) =>" \
             " Array.from(g.getImageData(c.width - 6, r * 16 + 8, 1, 1).data.slice(0, 3))" \
             ".map(v => v.toString(16).padStart(2, '0')).join('')); })()"
ZERO, ONE = "2b59c3", "2ca02c"


def centre(box):
    return box[0] + box[2] / 2, box[1] + box[3] / 2


def main(program):
    run = Run(program, "-X")
    browser = Browser()
    try:
        browser.open(run.url("/"))
        eventually("the probes' letters in the picture", lambda: browser.evaluate(LETTERS), "001100")
        eventually("the probes under the picture", lambda: browser.evaluate(PROBES),
                   "na 1  nb 1  y 0  a 0")
        eventually("the status line", lambda: browser.evaluate(STATUS), "time 20  running")

        switch_a = browser.evaluate(BOXES)[0]
        browser.click(*centre(switch_a))
        eventually("the letters after a click on switch a", lambda: browser.evaluate(LETTERS),
                   "100101")
        eventually("the probes after a click on switch a", lambda: browser.evaluate(PROBES),
                   "na 0  nb 1  y 0  a 1")

        browser.key("b", "KeyB", 66, "b")
        eventually("the probes after the key b", lambda: browser.evaluate(PROBES),
                   "na 0  nb 0  y 1  a 1")
        expect("the letters after the key b", browser.evaluate(LETTERS), "110011")
        expect("the waveform strip's latest levels", browser.evaluate(STRIP_ENDS),
               [ZERO, ZERO, ONE, ONE])

        # One wheel step in shows 4/5 of the view: every pane grows by 5/4.
        probe_na = 2
        na = browser.evaluate(BOXES)[probe_na]
        browser.wheel(*centre(na), -100)
        eventually("a pane grown by 5/4 after a wheel step in",
                   lambda: abs(browser.evaluate(BOXES)[probe_na][2] / na[2] - 1.25) < 0.02, True)

        browser.key("F10", "F10", 121)
        expect("the exit status after F10", run.wait(), 0)
        eventually("the status line once the run has ended",
                   lambda: browser.evaluate(STATUS).endswith("the run has ended"), True)
        expect("address lines", run.stderr().count("schematic at "), 1)
    finally:
        browser.close()
        run.close()


if __name__ == "__main__":
    if len(sys.argv) != 2:
        fail("usage: page.test.py <circuit program>")
    main(sys.argv[1])
