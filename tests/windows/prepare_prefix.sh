#!/usr/bin/env bash
# Makes the Wine prefix the Windows tests run in (once; about 20 s on a quiet machine, bounded
# here), and installs the recorder as Edge under "ProgramFiles(x86)" and as the prefix's handler
# of http addresses, so neither a browser nor the desktop is ever reached.
#   prepare_prefix.sh <prefix> <recorder.exe>
# Called by tests/windows/wine_session.sh once the prefix's server runs, with WINEPREFIX,
# WINEARCH, WINEDEBUG and WINEDLLOVERRIDES set.
# The prefix is 64-bit only (Debian's wine32 is not installed), so wineboot reports that the
# 32-bit rundll32 of syswow64 cannot start; nothing the tests run is 32-bit, and that one
# message is filtered out.
set -euo pipefail
prefix="$1"
recorder="$2"
if [[ ! -f "$prefix/.vezizov-ready" ]]; then
  # Into a file, not a pipe: the services wineboot starts keep its output open while they run.
  timeout 300 wineboot --init > "$prefix/wineboot.log" 2>&1
  grep -v 'rundll32.exe": c0000135' "$prefix/wineboot.log" || true
  # The shell opens http addresses with the command registered for the protocol.
  timeout 120 wine reg add 'HKLM\Software\Classes\http\shell\open\command' /ve \
    /d '"C:\vezizov-test\shell-open.exe" "%1"' /f >/dev/null
  touch "$prefix/.vezizov-ready"
fi
mkdir -p "$prefix/drive_c/vezizov-test"
cp "$recorder" "$prefix/drive_c/vezizov-test/shell-open.exe"
edge="$prefix/drive_c/Program Files (x86)/Microsoft/Edge/Application"
mkdir -p "$edge"
rm -rf "$edge/msedge.exe"
cp "$recorder" "$edge/msedge.exe"
