#!/usr/bin/env python3
"""A scripted news site for the end-to-end tests of the news endpoint.

Serves the same routes over plain HTTP and over HTTPS (with a certificate the
test made), on loopback ports it picks itself, printed as "HTTP <port>" and
"HTTPS <port>" on standard output. Every request is appended to the log file as
one tab-separated line: scheme, host, target, User-Agent, Referer,
Accept-Encoding, Cookie.

Routes:
  /feed/<name>          an RSS feed of one item titled <name>
  /untitled             a well-formed feed whose item has no title
  /page?f=<href>...     an HTML page announcing each href as an RSS feed
  /status/<code>        that status, with a page announcing /feed/from-error-body
  /hops/<n>             a redirect to /hops/<n-1>; /hops/0 is the feed "after-hops"
  /to?u=<address>       a redirect to an absolute address
  /cookie               a redirect that sets a cookie, to /feed/cookie
  /gzip                 a gzip-encoded feed "zipped" (406 without gzip in Accept-Encoding)
  /bomb                 a feed prefix and then a gigabyte of spaces, gzip-encoded
  /big?total=N&end=E    N bytes of spaces holding a feed link tag whose '>' is byte E-1
  /bigfeed              a 5 MiB feed that announces /feed/after-cut at its start
  /hostile/<kind>       a hostile body: nested, angles, attribute, utf8, entities
  /silent               accepts the request and never answers
A request whose target is an absolute http address (a proxy request) is
served by the same routes and logged with the scheme "proxy".
"""
import argparse
import gzip
import http.server
import ssl
import sys
import threading
import time
import urllib.parse
import zlib

MIB = 1 << 20
LINK = '<link rel="alternate" type="application/rss+xml" href="%s">'


def rss(title):
    item = "<item><title>%s</title><description>from %s</description></item>" % (title, title)
    return ('<?xml version="1.0" encoding="UTF-8"?><rss version="2.0"><channel><title>site</title>'
            + item + "</channel></rss>").encode()


HOSTILE = {
    "nested": b"<rss><channel><item><title>deep</title>" + b"<a>" * 1000000,
    "angles": b"<" * (4 * MIB),
    "attribute": b'<rss><channel><item><title>t</title><enclosure url="' + b"u" * (4 * MIB) + b'"/>',
    "utf8": b"<rss><channel><item><title>" + b"\xff\xfe\xc0" * MIB + b"</title></item></channel></rss>",
    "entities": (b'<!DOCTYPE rss [<!ENTITY a "&b;&b;"><!ENTITY b "&a;&a;">]>'
                 b"<rss><channel><item><title>&a;</title></item></channel></rss>"),
}


def make_bomb():
    """A gzip stream of a feed prefix and 1 GiB of spaces, about 1 MB long."""
    prefix = b"<rss><channel><item><title>bomb</title></item>"
    spaces = b" " * MIB
    deflate = zlib.compressobj(9, zlib.DEFLATED, -15)
    head = deflate.compress(prefix) + deflate.flush(zlib.Z_FULL_FLUSH)
    # After a full flush the compressor starts afresh, so every further MiB
    # compresses to the same block.
    block = deflate.compress(spaces) + deflate.flush(zlib.Z_FULL_FLUSH)
    tail = deflate.flush(zlib.Z_FINISH)
    crc = zlib.crc32(prefix)
    for _ in range(1024):
        crc = zlib.crc32(spaces, crc)
    size = (len(prefix) + 1024 * MIB) & 0xFFFFFFFF
    header = b"\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\xff"
    trailer = crc.to_bytes(4, "little") + size.to_bytes(4, "little")
    return header + head, block, tail + trailer


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    scheme = "http"
    log_lock = threading.Lock()
    log_path = None
    bomb = None
    bomb_lock = threading.Lock()

    def log_message(self, *args):
        pass

    def record(self, scheme, target):
        fields = [scheme, self.headers.get("Host", ""), target] + [
            self.headers.get(h, "") for h in ("User-Agent", "Referer", "Accept-Encoding", "Cookie")]
        with self.log_lock, open(self.log_path, "a") as log:
            log.write("\t".join(f.replace("\t", " ") for f in fields) + "\n")

    def send(self, status, body, content_type="application/rss+xml", headers=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def redirect(self, location, headers=()):
        # A body the client has no use for; it must not stop the redirect.
        self.send(302, b"moved " * 1000, "text/plain", [("Location", location)] + list(headers))

    def do_GET(self):
        target = self.path
        scheme = self.scheme
        if target.startswith("http://"):
            scheme = "proxy"
            parts = urllib.parse.urlsplit(target)
            target = parts.path + ("?" + parts.query if parts.query else "")
        self.record(scheme, target)
        url = urllib.parse.urlsplit(target)
        query = urllib.parse.parse_qs(url.query)
        path = url.path
        if path.startswith("/feed/"):
            self.send(200, rss(path[len("/feed/"):]))
        elif path == "/untitled":
            self.send(200, b"<rss><channel><item><title> </title><description>d</description></item>"
                           b"</channel></rss>")
        elif path == "/page":
            links = "".join(LINK % h for h in query.get("f", []))
            self.send(200, ("<!DOCTYPE html><html><head>%s</head><body>page</body></html>" % links).encode(),
                      "text/html")
        elif path.startswith("/status/"):
            self.send(int(path[len("/status/"):]), (LINK % "/feed/from-error-body").encode(), "text/html")
        elif path.startswith("/hops/"):
            left = int(path[len("/hops/"):])
            if left > 0:
                self.redirect("/hops/%d" % (left - 1))
            else:
                self.send(200, rss("after-hops"))
        elif path == "/to":
            self.redirect(query["u"][0])
        elif path == "/cookie":
            self.redirect("/feed/cookie", [("Set-Cookie", "session=1; Path=/")])
        elif path == "/gzip":
            if "gzip" in self.headers.get("Accept-Encoding", ""):
                self.send(200, gzip.compress(rss("zipped")), headers=[("Content-Encoding", "gzip")])
            else:
                self.send(406, b"")
        elif path == "/bomb":
            self.send_bomb()
        elif path == "/big":
            total, end = int(query["total"][0]), int(query["end"][0])
            tag = (LINK % "/feed/edge").encode()
            body = b" " * (end - len(tag)) + tag
            self.send(200, body + b" " * (total - len(body)), "text/html")
        elif path == "/bigfeed":
            body = (b'<rss><channel><link rel="alternate" type="application/rss+xml" href="/feed/after-cut"/>'
                    b"<item><title>whole</title><description>" + b"x" * (5 * MIB)
                    + b"</description></item></channel></rss>")
            self.send(200, body)
        elif path.startswith("/hostile/"):
            self.send(200, HOSTILE[path[len("/hostile/"):]])
        elif path == "/silent":
            time.sleep(60)
            self.close_connection = True
        else:
            self.send(404, b"")

    def send_bomb(self):
        with Handler.bomb_lock:
            if Handler.bomb is None:
                Handler.bomb = make_bomb()
        head, block, tail = Handler.bomb
        self.send_response(200)
        self.send_header("Content-Type", "application/rss+xml")
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(head) + 1024 * len(block) + len(tail)))
        self.end_headers()
        try:
            self.wfile.write(head)
            for _ in range(1024):
                self.wfile.write(block)
            self.wfile.write(tail)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            self.close_connection = True


class TlsHandler(Handler):
    scheme = "https"


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--log", required=True)
    args = parser.parse_args()
    Handler.log_path = args.log
    plain = Server(("127.0.0.1", 0), Handler)
    secure = Server(("127.0.0.1", 0), TlsHandler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    secure.socket = context.wrap_socket(secure.socket, server_side=True)
    for server in (plain, secure):
        threading.Thread(target=server.serve_forever, daemon=True).start()
    print("HTTP %d" % plain.server_address[1])
    print("HTTPS %d" % secure.server_address[1], flush=True)
    # Runs until the test ends it, or an hour at most.
    time.sleep(3600)


if __name__ == "__main__":
    sys.exit(main())
