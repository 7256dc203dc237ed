# Copyright the Kirvan developers. MIT licence: see LICENSE.
# What the web view's tests share: running a circuit with -b and reading the
# address it prints, plain HTTP requests, and headless Chromium driven through
# its DevTools protocol over a pipe (messages of JSON ending in a NUL byte).
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

ADDRESS = re.compile(r"^schematic at (http://127\.0\.0\.1:(\d+))/\?token=([0-9a-f]{32})$")


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def expect(what, got, wanted):
    if got != wanted:
        fail(f"{what}:\n  got    {got!r}\n  wanted {wanted!r}")


def eventually(what, probe, wanted, seconds=10):
    """Polls probe() until it returns wanted; fails with the last value."""
    got = None
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        got = probe()
        if got == wanted:
            return
        time.sleep(0.05)
    expect(what, got, wanted)


class Run:
    """A circuit program run with -b 0; stderr goes to a file read as it grows."""

    def __init__(self, program, *arguments):
        self.log = tempfile.NamedTemporaryFile(mode="w+", prefix="kirvan-web-", suffix=".err")
        self.process = subprocess.Popen([program, "-b", "0", *arguments],
                                        stdout=subprocess.DEVNULL, stderr=self.log,
                                        stdin=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            lines = self.stderr().splitlines()
            if lines:
                match = ADDRESS.match(lines[0])
                if not match:
                    fail("the first line of standard error is not the address: " + lines[0])
                self.base, self.port, self.token = match.group(1), match.group(2), match.group(3)
                return
            if self.process.poll() is not None:
                fail("the run ended before printing its address: " + self.stderr())
            time.sleep(0.05)
        fail("no address printed")

    def stderr(self):
        self.log.seek(0)
        return self.log.read()

    def url(self, path, token=True):
        return self.base + path + ("?token=" + self.token if token else "")

    def get(self, path, token=True):
        return request(self.url(path, token))

    def post(self, path, body, token=True):
        return request(self.url(path, token), body.encode())

    def state(self):
        return json.loads(self.get("/state")[1])

    def wait(self, seconds=20):
        try:
            return self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            self.process.kill()
            fail(f"the run did not end within {seconds} s")

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def request(url, body=None):
    """(status, body as text) of a GET, or of a POST when a body is given."""
    try:
        with urllib.request.urlopen(urllib.request.Request(url, data=body), timeout=10) as reply:
            return reply.status, reply.read().decode()
    except urllib.error.HTTPError as error:
        return error.code, error.read().decode()


class Browser:
    """Headless Chromium with one page, driven over --remote-debugging-pipe."""

    def __init__(self):
        chromium = shutil.which("chromium")
        if not chromium:
            fail("chromium is not installed")
        self.profile = tempfile.mkdtemp(prefix="kirvan-chromium-")
        to_browser, self.commands = os.pipe()
        self.replies, from_browser = os.pipe()
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--user-data-dir=" + self.profile,
                 "--remote-debugging-pipe", "--window-size=1200,1000"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")

        def onto_pipe_descriptors():
            os.dup2(to_browser, 3)
            os.dup2(from_browser, 4)

        self.process = subprocess.Popen([chromium, *flags, "about:blank"],
                                        preexec_fn=onto_pipe_descriptors, pass_fds=(3, 4),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser)
        os.close(from_browser)
        self.pending = b""
        self.next_id = 0
        self.session = None

    def send(self, method, session=True, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self.commands, json.dumps(message).encode() + b"\0")
        while True:
            reply = self.receive()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    fail(f"{method}: {reply['error']}")
                return reply["result"]

    def receive(self):
        while b"\0" not in self.pending:
            chunk = os.read(self.replies, 65536)
            if not chunk:
                fail("chromium closed its pipe")
            self.pending += chunk
        message, self.pending = self.pending.split(b"\0", 1)
        return json.loads(message)

    def open(self, url):
        target = self.send("Target.createTarget", session=False, url=url)["targetId"]
        self.session = self.send("Target.attachToTarget", session=False, targetId=target,
                                 flatten=True)["sessionId"]

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True)
        if "exceptionDetails" in result:
            return None
        return result["result"].get("value")

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                      clickCount=1)

    def wheel(self, x, y, delta_y):
        self.send("Input.dispatchMouseEvent", type="mouseWheel", x=x, y=y, deltaX=0,
                  deltaY=delta_y)

    def key(self, key, code, virtual_key, text=""):
        self.send("Input.dispatchKeyEvent", type="keyDown", key=key, code=code, text=text,
                  windowsVirtualKeyCode=virtual_key)
        self.send("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                  windowsVirtualKeyCode=virtual_key)

    def close(self):
        self.process.kill()
        self.process.wait()
        os.close(self.commands)
        os.close(self.replies)
        shutil.rmtree(self.profile, ignore_errors=True)
