#!/usr/bin/env bash
# Assembles MainActivity.smali into the DEX stub and rewrites classes.dex.b64, the committed
# base64 of its bytes that identities carry (so building the program needs no Java).
# Needs Debian's libsmali-java. Usage: tools/dex/assemble.sh [output.b64]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/classes.dex.b64}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# API level 15 selects DEX format 035.
smali assemble --api 15 --output "$work/classes.dex" "$here/MainActivity.smali"
base64 -w0 "$work/classes.dex" > "$work/classes.dex.b64"
echo >> "$work/classes.dex.b64"
mv "$work/classes.dex.b64" "$out"
