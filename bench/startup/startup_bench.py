"""Start-up benchmark: the program (over its test pages) against MiniBrowser.

The test page /start asks a recorder on the local server's port + 1 what to do;
in "bench" mode it reports after its first paint (two animation frames). The
time is taken from just before the process is started to the report's arrival.
Memory is the summed VmRSS of the process and its descendants one second after
the report. MiniBrowser opens the same URL from the same local server: a copy
of the program that stays open meanwhile and reports nothing itself.
"""
import argparse
import http.server
import os
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"


def free_port_pair():
    for _ in range(50):
        a = socket.socket()
        a.bind(("127.0.0.1", 0))
        port = a.getsockname()[1]
        b = socket.socket()
        try:
            b.bind(("127.0.0.1", port + 1))
            return port
        except OSError:
            continue
        finally:
            a.close()
            b.close()
    raise RuntimeError("no free ports")


class Recorder:
    def __init__(self, port):
        self.mode = "none"
        self.painted = threading.Event()
        self.painted_at = None
        recorder = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                body = ('{"mode": "%s"}' % recorder.mode).encode()
                self.send_response(200)
                self.send_header("Access-Control-Allow-Origin", "*")
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def do_POST(self):
                now = time.monotonic()
                self.rfile.read(int(self.headers.get("Content-Length", "0")))
                if recorder.painted_at is None:
                    recorder.painted_at = now
                    recorder.painted.set()
                self.send_response(204)
                self.end_headers()

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def arm(self, mode):
        self.mode = mode
        self.painted_at = None
        self.painted.clear()


def descendants(pid):
    found, todo = [], [pid]
    while todo:
        current = todo.pop()
        found.append(current)
        try:
            for task in os.listdir(f"/proc/{current}/task"):
                with open(f"/proc/{current}/task/{task}/children") as f:
                    todo.extend(int(c) for c in f.read().split())
        except OSError:
            pass
    return found


def rss_kib(pid):
    total = 0
    for p in descendants(pid):
        try:
            with open(f"/proc/{p}/status") as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def start_xvfb():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1000x24",
                             "-nolisten", "tcp"], pass_fds=[write_end],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        number = f.readline().strip()
    return xvfb, ":" + number


def environment(display, port, folder):
    env = dict(os.environ)
    for name in ("WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS"):
        env.pop(name, None)
    for name in ("data", "config", "cache", "runtime"):
        os.makedirs(os.path.join(folder, name), mode=0o700, exist_ok=True)
    env.update(DISPLAY=display, GDK_BACKEND="x11", NO_AT_BRIDGE="1", DBUS_SESSION_BUS_ADDRESS="disabled:",
               XDG_DATA_HOME=os.path.join(folder, "data"), XDG_CONFIG_HOME=os.path.join(folder, "config"),
               XDG_CACHE_HOME=os.path.join(folder, "cache"), XDG_RUNTIME_DIR=os.path.join(folder, "runtime"),
               LOM_SHELL_TEST_PORT=str(port))
    return env


def measure(command, env, recorder, timeout=30):
    recorder.arm("bench")
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    try:
        if not recorder.painted.wait(timeout):
            raise RuntimeError(f"{command[0]} did not paint the page")
        paint = recorder.painted_at - start
        time.sleep(1.0)
        return paint, rss_kib(process.pid)
    finally:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    for path in (args.program, MINIBROWSER):
        if not os.access(path, os.X_OK):
            sys.exit(f"missing {path} (build the tests: cmake --build BUILD --target lom-shell-fixture)")

    xvfb, display = start_xvfb()
    work = tempfile.mkdtemp(prefix="lom-startup-bench-")
    try:
        ours_port = free_port_pair()
        ours_recorder = Recorder(ours_port + 1)
        server_port = free_port_pair()
        server_recorder = Recorder(server_port + 1)
        # The server MiniBrowser reads from: a copy of the program that stays open.
        server = subprocess.Popen([args.program], env=environment(display, server_port, os.path.join(work, "server")),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        url = f"http://localhost:{server_port}/start"
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            try:
                socket.create_connection(("127.0.0.1", server_port), timeout=1).close()
                break
            except OSError:
                time.sleep(0.05)
        time.sleep(1.0)

        ours, peer = [], []
        for run in range(args.runs):
            folder = os.path.join(work, f"ours-{run}")
            ours.append(measure([args.program], environment(display, ours_port, folder), ours_recorder))
            folder = os.path.join(work, f"peer-{run}")
            peer.append(measure([MINIBROWSER, url], environment(display, server_port, folder), server_recorder))
        os.killpg(server.pid, signal.SIGKILL)
        server.wait()
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)

    def median(values):
        return statistics.median(values)

    ours_paint, peer_paint = median([p for p, _ in ours]), median([p for p, _ in peer])
    ours_rss, peer_rss = median([r for _, r in ours]), median([r for _, r in peer])
    print(f"runs: {args.runs} each (medians)")
    print(f"first paint   ours {ours_paint * 1000:8.0f} ms   MiniBrowser {peer_paint * 1000:8.0f} ms   "
          f"ratio {ours_paint / peer_paint:.2f}")
    print(f"resident mem  ours {ours_rss / 1024:8.1f} MiB  MiniBrowser {peer_rss / 1024:8.1f} MiB  "
          f"ratio {ours_rss / peer_rss:.2f}")


if __name__ == "__main__":
    main()
