#!/usr/bin/env bash
# Runs a command in a private network namespace that has only a loopback interface. Tests use the
# app's fixed port 127.0.0.1:43871; inside the namespace they neither collide with a running
# instance of the app nor with another test run, and no test traffic can leave the machine.
set -euo pipefail
if unshare -n true 2>/dev/null; then
  exec unshare -n -- bash -c 'ip link set lo up && exec "$@"' bash "$@"
fi
echo "in-netns: cannot create a network namespace here; running in the shared one" >&2
exec "$@"
