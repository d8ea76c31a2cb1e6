#!/usr/bin/env python3
"""Times the source list's endpoints on the real host (see run.sh). Everything it starts it stops
by process id; its configuration folder is a temporary one."""
import http.client
import http.server
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

HOST = ("127.0.0.1", 43871)
ORIGIN = "http://127.0.0.1:43871"
ADDS = 100
GETS = 2000
FEED = ('<?xml version="1.0" encoding="UTF-8"?><rss version="2.0"><channel><title>bench</title>'
        + "".join("<item><title>item %d</title><description>text %d</description></item>" % (i, i)
                  for i in range(20))
        + "</channel></rss>").encode()


class Feed(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Type", "application/rss+xml")
        self.send_header("Content-Length", str(len(FEED)))
        self.end_headers()
        self.wfile.write(FEED)

    def log_message(self, *args):
        pass


def timed(address, method, target, body=None, headers=None):
    """Seconds for one request on a fresh connection, and the status."""
    start = time.perf_counter()
    conn = http.client.HTTPConnection(*address, timeout=30)
    conn.request(method, target, body=body, headers=headers or {})
    response = conn.getresponse()
    response.read()
    conn.close()
    return time.perf_counter() - start, response.status


def start_host(binary, config):
    env = dict(os.environ, XDG_CONFIG_HOME=config, BROWSER="true")
    host = subprocess.Popen([binary], env=env)
    for _ in range(600):
        try:
            timed(HOST, "GET", "/api/sources")
            return host
        except OSError:
            time.sleep(0.05)
    host.kill()
    sys.exit("the host did not start")


def ms(values):
    return "median %.3f ms, p90 %.3f ms" % (statistics.median(values) * 1e3,
                                           statistics.quantiles(values, n=10)[-1] * 1e3)


def main():
    binary = sys.argv[1]
    port = 47200
    # The news site runs in a process of its own, so that it answers at once whatever this one
    # is doing.
    origin = subprocess.Popen([sys.executable, __file__, "--origin", str(port)])
    for _ in range(600):
        try:
            timed(("127.0.0.1", port), "GET", "/feed/ready")
            break
        except OSError:
            time.sleep(0.05)
    else:
        origin.kill()
        sys.exit("the news site did not start")
    config = tempfile.mkdtemp()
    host = start_host(binary, config)
    try:
        headers = {"Origin": ORIGIN, "Content-Type": "application/json"}
        direct, added, writes = [], [], []
        # The same durable write made alone, beside each add, in a folder on the same disk.
        scratch = os.path.join(config, "durable-write")
        os.makedirs(scratch)
        for i in range(ADDS):
            feed = "/feed/%d" % i
            direct.append(timed(("127.0.0.1", port), "GET", feed)[0])
            body = json.dumps({"address": "http://127.0.0.1:%d%s" % (port, feed), "inside": True})
            seconds, status = timed(HOST, "POST", "/api/sources", body, headers)
            if status != 201:
                sys.exit("adding failed with status %d" % status)
            added.append(seconds)
            kept = os.path.getsize(os.path.join(config, "vezizov-ai", "sources.json"))
            writes.append(durable_write(scratch, kept))
        beyond = [a - d for a, d in zip(added, direct)]
        print("adding a source (%d adds, a 20-item feed answered at once):" % ADDS)
        print("  fetching the feed directly:   %s" % ms(direct))
        print("  POST /api/sources:            %s" % ms(added))
        print("  the host beyond the fetch:    %s" % ms(beyond))

        body = json.dumps({"address": "http://127.0.0.1:%d/feed/x" % port, "inside": True})
        previews = [timed(HOST, "POST", "/api/sources/preview", body, headers)[0] for _ in range(ADDS)]
        print("  POST /api/sources/preview:    %s" % ms(previews))
        # A preview does all an add does but keep the list: the difference is the file's write.
        print("  adding beyond previewing:     median %.3f ms"
              % ((statistics.median(added) - statistics.median(previews)) * 1e3))
        print("  the file's write made alone (write, fsync, rename, fsync the folder): %s" % ms(writes))

        for i in range(ADDS, 200):
            body = json.dumps({"address": "http://127.0.0.1:%d/feed/%d" % (port, i), "inside": True})
            timed(HOST, "POST", "/api/sources", body, headers)
        size = len(json.loads(list_text())["sources"])
        gets = [timed(HOST, "GET", "/api/sources")[0] for _ in range(GETS)]
        print("GET /api/sources with %d sources (%d requests, fresh connection each): %s"
              % (size, GETS, ms(gets)))
    finally:
        host.kill()
        host.wait()
        origin.kill()
        origin.wait()
        subprocess.run(["rm", "-rf", config], check=False)


def durable_write(folder, size):
    """Seconds for one write of `size` bytes made as the host makes its file's: a temporary file
    written and flushed, renamed over the old one, the folder flushed."""
    target, temporary = os.path.join(folder, "list.json"), os.path.join(folder, "list.json.new")
    start = time.perf_counter()
    fd = os.open(temporary, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    os.write(fd, b"x" * size)
    os.fsync(fd)
    os.close(fd)
    os.rename(temporary, target)
    dfd = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    os.fsync(dfd)
    os.close(dfd)
    return time.perf_counter() - start


def list_text():
    conn = http.client.HTTPConnection(*HOST, timeout=30)
    conn.request("GET", "/api/sources")
    text = conn.getresponse().read()
    conn.close()
    return text


if __name__ == "__main__":
    if sys.argv[1] == "--origin":
        http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[2])), Feed).serve_forever()
    else:
        main()
