#!/usr/bin/env bash
# Builds the .deb from a configured and built tree, unpacks it with dpkg -x into a scratch root
# and checks what a desktop needs of it. Runs the unpacked host, so it belongs in a private
# network namespace (scripts/in-netns.sh).
#
#   deb_test.sh <build-dir> <CPackConfig.cmake>
set -euo pipefail
build="$1"
config="$2"
work="$(mktemp -d /tmp/vezizov-deb.XXXXXX)"
host_pid=""
cleanup() {
  [[ -n "$host_pid" ]] && kill "$host_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "expected one .deb, got: ${debs[*]}"
deb="${debs[0]}"

# Control fields: Debian's names for the libraries the host links and the one it loads.
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for package in libc6 libcurl4 ca-certificates; do
  grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package"
done
[[ "$(dpkg-deb -f "$deb" Package)" == vezizov-ai ]] || fail "package name"
[[ "$(dpkg-deb -f "$deb" Architecture)" == "$(dpkg --print-architecture)" ]] || fail "architecture"

root="$work/root"
dpkg -x "$deb" "$root"
expected=(
  ./usr/bin/vezizov-ai
  ./usr/share/applications/vezizov-ai.desktop
  ./usr/share/icons/hicolor/scalable/apps/vezizov-ai.svg
)
actual="$(cd "$root" && find . -type f | sort)"
[[ "$actual" == "$(printf '%s\n' "${expected[@]}" | sort)" ]] ||
  fail "files in the package:"$'\n'"$actual"
[[ -x "$root/usr/bin/vezizov-ai" ]] || fail "the executable is not executable"
[[ "$(readelf -S "$root/usr/bin/vezizov-ai")" == *.symtab* ]] && fail "the executable is not stripped"
# libcurl is not a link-time dependency: the host loads it for the first news fetch.
[[ "$(readelf -d "$root/usr/bin/vezizov-ai")" == *libcurl* ]] && fail "the executable links libcurl"

entry="$root/usr/share/applications/vezizov-ai.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate"
field() { sed -n "s/^$1=//p" "$entry"; }
[[ "$(field Exec)" == vezizov-ai ]] || fail "Exec is not the installed executable's name"
[[ "$(field Icon)" == vezizov-ai ]] || fail "Icon is not the installed icon's name"
[[ "$(field Categories)" == "Network;Chat;" ]] || fail "Categories"
[[ -n "$(field 'Name\[he\]')" && -n "$(field Name)" ]] || fail "Hebrew and English names"
grep -q "<svg" "$root/usr/share/icons/hicolor/scalable/apps/vezizov-ai.svg" || fail "icon is no SVG"

# The unpacked executable starts and serves the page.
printf '#!/bin/sh\nexit 0\n' >"$work/browser"
chmod +x "$work/browser"
BROWSER="$work/browser" "$root/usr/bin/vezizov-ai" &
host_pid=$!
for _ in $(seq 100); do
  code="$(curl -s -o /dev/null -w '%{http_code}' http://127.0.0.1:43871/ || true)"
  [[ "$code" == 200 ]] && break
  sleep 0.1
done
[[ "$code" == 200 ]] || fail "the packaged host did not serve the page"
echo "PASS: $(basename "$deb")"
