# Sourced by the scripts that run the Windows programs (tests/windows/run_under_wine.sh,
# bench/windows/run.sh), inside scripts/in-netns.sh:
#   source tests/windows/wine_session.sh <build-win>
# Starts the Wine session they run in: the prefix <build-win>/wine-prefix, made once and given
# the recorder (prepare_prefix.sh), and its server, persistent until the sourcing script exits.
# Wine's server owns the programs' sockets: a server started outside this network namespace would
# put the host's listener there, out of the tests' reach and onto the machine's real port. So the
# server is started here, and one left on the prefix by an earlier run is ended first. A
# persistent server keeps Wine's own services running between the programs, so each start of the
# host costs one process rather than a whole Wine session.
wine_build="$(cd "$1" && pwd)"
export WINEPREFIX="$wine_build/wine-prefix" WINEARCH=win64 WINEDEBUG=-all
# No .NET or HTML engine: a fresh prefix would otherwise look for them.
export WINEDLLOVERRIDES="mscoree,mshtml="

timeout 30 wineserver -k 2>/dev/null || true
[[ -f "$WINEPREFIX/.vezizov-ready" ]] || rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
trap 'timeout 30 wineserver -k 2>/dev/null || true' EXIT
timeout 30 wineserver -p > /dev/null 2>&1
bash "$(dirname "${BASH_SOURCE[0]}")/prepare_prefix.sh" "$WINEPREFIX" "$wine_build/recorder.exe"
# Wine's services start with the first program; they are started now, not in a test's time.
timeout 120 wine cmd /c exit
