#!/usr/bin/env python3
"""Opens and holds connections to a loopback server: hold.py PORT COUNT REQUEST READY [answered].

Opens COUNT connections to 127.0.0.1:PORT and sends REQUEST on each (nothing when it is empty).
With `answered`, it then reads each connection's answer head, so that every request has been
served before it reports. It then writes the number of connections to the file READY and holds
them until it is ended. It exits with an error when a connection cannot be opened or an answer
does not come within 60 s."""
import os
import socket
import sys
import time

ANSWER_WAIT = 60.0


def read_head(conn, deadline):
    head = b""
    while b"\r\n\r\n" not in head:
        left = deadline - time.monotonic()
        if left <= 0:
            sys.exit("no answer within %d s" % ANSWER_WAIT)
        conn.settimeout(left)
        chunk = conn.recv(4096)
        if not chunk:
            sys.exit("a connection was closed before its answer")
        head += chunk
    if not head.startswith(b"HTTP/1.1 2"):
        sys.exit("unexpected answer: %r" % head[:40])


def main():
    port, count, request = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3].encode()
    ready, answered = sys.argv[4], sys.argv[5:] == ["answered"]
    held = []
    for _ in range(count):
        conn = socket.create_connection(("127.0.0.1", port))
        if request:
            conn.sendall(request)
        held.append(conn)
    if answered:
        deadline = time.monotonic() + ANSWER_WAIT
        for conn in held:
            read_head(conn, deadline)
    with open(ready + ".part", "w") as f:
        f.write("%d\n" % len(held))
    os.rename(ready + ".part", ready)
    while True:
        time.sleep(3600)


if __name__ == "__main__":
    main()
