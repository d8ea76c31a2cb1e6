#!/usr/bin/env bash
# Makes the Wine prefix the Windows tests run in (once; about 20 s on a quiet machine, bounded
# here), and installs the recorder as Edge under "ProgramFiles(x86)" and as the prefix's handler
# of http addresses, so neither a browser nor the desktop is ever reached.
#   prepare_prefix.sh <prefix> <recorder.exe>
set -euo pipefail
prefix="$1"
recorder="$2"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [[ ! -f "$prefix/.vezizov-ready" ]]; then
  rm -rf "$prefix"
  timeout 300 wineboot --init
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
