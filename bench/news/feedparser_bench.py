#!/usr/bin/env python3
"""Times python3-feedparser on a feed document: feedparser_bench.py FILE [SECONDS].

Prints the throughput in MB/s (10^6 bytes per second) over whole parses.
"""
import sys
import time

import feedparser


def main():
    data = open(sys.argv[1], "rb").read()
    budget = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    entries = len(feedparser.parse(data).entries)
    runs = 0
    start = time.perf_counter()
    while True:
        feedparser.parse(data)
        runs += 1
        elapsed = time.perf_counter() - start
        if elapsed >= budget:
            break
    print("feedparser: %d entries, %d parses in %.1f s, %.2f MB/s"
          % (entries, runs, elapsed, runs * len(data) / elapsed / 1e6))


if __name__ == "__main__":
    main()
