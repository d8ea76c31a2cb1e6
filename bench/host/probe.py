#!/usr/bin/env python3
"""Asks GET / on a fresh connection, one after another: probe.py PORT COUNT.

Prints the 99th percentile of the time to the whole answer in milliseconds and how many of the
COUNT requests got no 200 answer within 10 s."""
import socket
import sys
import time


def once(port):
    request = b"GET / HTTP/1.1\r\nHost: 127.0.0.1:43871\r\nConnection: close\r\n\r\n"
    start = time.perf_counter()
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=10) as conn:
            conn.sendall(request)
            answer = b""
            while True:
                chunk = conn.recv(1 << 20)
                if not chunk:
                    break
                answer += chunk
    except OSError:
        return None
    if not answer.startswith(b"HTTP/1.1 200"):
        return None
    return (time.perf_counter() - start) * 1000


def main():
    port, count = int(sys.argv[1]), int(sys.argv[2])
    times, failed = [], 0
    for _ in range(count):
        took = once(port)
        if took is None:
            failed += 1
        else:
            times.append(took)
        time.sleep(0.02)
    times.sort()
    p99 = times[min(len(times) - 1, int(len(times) * 0.99))] if times else float("nan")
    print("%.3f %d" % (p99, failed))


if __name__ == "__main__":
    main()
