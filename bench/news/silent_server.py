#!/usr/bin/env python3
"""Accepts TCP connections on 127.0.0.1:PORT and never answers: silent_server.py PORT [SECONDS].

Holds every connection until it ends by itself after SECONDS (default 300)."""
import socket
import sys
import time


def main():
    port = int(sys.argv[1])
    lifetime = float(sys.argv[2]) if len(sys.argv) > 2 else 300.0
    listener = socket.create_server(("127.0.0.1", port), backlog=256)
    listener.settimeout(0.5)
    held = []
    end = time.monotonic() + lifetime
    while time.monotonic() < end:
        try:
            held.append(listener.accept()[0])
        except socket.timeout:
            pass


if __name__ == "__main__":
    main()
