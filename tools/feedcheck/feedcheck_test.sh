#!/usr/bin/env bash
# feedcheck end to end: the JSON it prints for a feed, and its account of a page.
#   feedcheck_test.sh FEEDCHECK_BINARY
set -euo pipefail
feedcheck="$1"
fail() { echo "feedcheck_test: $*" >&2; exit 1; }

feed='<rss><channel><item><title>A &amp;amp; B</title><description><![CDATA[<p>x</p>]]></description>
<pubDate> Mon </pubDate></item></channel></rss>'
out="$(printf '%s' "$feed" | "$feedcheck")" || fail "a feed did not exit 0"
[[ "$out" == '[{"text":"A \u0026 B","body":"x","stamp":" Mon ","video":""}]' ]] || fail "feed output: $out"

page='<html><head><link rel="alternate" type="application/rss+xml" href="/feed/">
<link rel="alternate" type="application/atom+xml" href="https://elsewhere.example/a"></head></html>'
set +e
out="$(printf '%s' "$page" | "$feedcheck" --final-address https://www.site.example/home)"
status=$?
set -e
[[ $status == 1 ]] || fail "a page exited $status"
grep -q '^no items: the body is not a well-formed' <<<"$out" || fail "page reason: $out"
grep -qx 'https://www.site.example/feed/' <<<"$out" || fail "page discovery: $out"
! grep -q elsewhere <<<"$out" || fail "another host was listed: $out"

set +e
"$feedcheck" /nonexistent/file >/dev/null 2>&1
status=$?
set -e
[[ $status == 2 ]] || fail "a missing file exited $status"
echo "feedcheck_test: ok"
