#!/usr/bin/env python3
"""Floods a loopback server the way a determined local client would: flood.py PORT KIND COUNT READY.

KIND is one of
  slow-body   COUNT connections, each sending a POST head that announces a 60 kB body and then
              one byte of it a second; a connection the server ends is opened afresh
  stalled     COUNT connections, each asking for / twenty times at once with a 4 kB receive
              buffer and never reading
  news        COUNT news calls at once (/api/news?id=kore), each on its own connection; an
              answered one is asked again on a new connection
Writes the number of connections to the file READY once all are open, then keeps the flood up
until it is ended."""
import os
import selectors
import socket
import sys
import time

HOST = "127.0.0.1:43871"


def request(method, target, fields=""):
    return ("%s %s HTTP/1.1\r\nHost: %s\r\n%s\r\n" % (method, target, HOST, fields)).encode()


def opener(port, kind):
    def open_one():
        conn = socket.socket()
        if kind == "stalled":
            conn.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        conn.connect(("127.0.0.1", port))
        conn.setblocking(False)
        if kind == "slow-body":
            conn.send(request("POST", "/", "Content-Length: 60000\r\n") + b"x")
        elif kind == "stalled":
            conn.send(request("GET", "/") * 20)
        else:
            conn.send(request("GET", "/api/news?id=kore"))
        return conn
    return open_one


def main():
    port, kind, count, ready = int(sys.argv[1]), sys.argv[2], int(sys.argv[3]), sys.argv[4]
    open_one = opener(port, kind)
    selector = selectors.DefaultSelector()
    conns = set()
    for _ in range(count):
        conn = open_one()
        conns.add(conn)
        if kind != "stalled":
            selector.register(conn, selectors.EVENT_READ)
    with open(ready + ".part", "w") as f:
        f.write("%d\n" % len(conns))
    os.rename(ready + ".part", ready)
    next_byte = time.monotonic() + 1
    while True:
        if kind == "stalled":
            time.sleep(3600)
        for key, _ in selector.select(timeout=0.2):
            conn = key.fileobj
            try:
                data = conn.recv(65536)
            except OSError:
                data = b""
            # A body's connection stays until the server ends it; an answered news call is
            # asked again at once, so that COUNT calls stay under way.
            if data and kind != "news":
                continue
            selector.unregister(conn)
            conns.discard(conn)
            conn.close()
            try:
                fresh = open_one()
            except OSError:
                continue
            conns.add(fresh)
            selector.register(fresh, selectors.EVENT_READ)
        if kind == "slow-body" and time.monotonic() >= next_byte:
            next_byte += 1
            for conn in list(conns):
                try:
                    conn.send(b"x")
                except OSError:
                    pass


if __name__ == "__main__":
    main()
