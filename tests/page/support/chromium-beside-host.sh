#!/usr/bin/env bash
# Chromium's executable for support/private-host.js: opens a network namespace with only a
# loopback interface, starts the host there (configuration folder VZ_PRIVATE_CONFIG, process id
# written to VZ_PRIVATE_PID), waits at most 5 s for its listener, then becomes Chromium with the
# arguments Playwright gave. The host lets go of Playwright's pipe (descriptors 3 and 4), so the
# browser's end is seen when Chromium closes.
set -euo pipefail
exec unshare -n -- bash -c '
  ip link set lo up
  XDG_CONFIG_HOME="$VZ_PRIVATE_CONFIG" BROWSER=/bin/true "$VZ_HOST_BIN" </dev/null >/dev/null 2>&1 3>&- 4>&- &
  echo $! > "$VZ_PRIVATE_PID"
  for _ in $(seq 200); do
    (exec 5<>"/dev/tcp/$VZ_HOST_ADDRESS/$VZ_HOST_PORT") 2>/dev/null && break
    sleep 0.025
  done
  exec "$VZ_CHROMIUM" "$@"
' bash "$@"
