#!/usr/bin/env bash
# Makes the build's Wine prefix anew, so every test run starts from the same Windows, and
# keeps its wineserver up until wine-stop.sh. Debian's wineserver is made to exit as soon
# as its last program ends (-p0), and the next test's program, started as it exits, fails
# at once with "wine client error: recvmsg: Connection reset by peer"; a server that stays
# up is never caught exiting.
set -eu
prefix=$1
wine=/usr/lib/wine/wine64
server=/usr/lib/wine/wineserver
[ -x "$wine" ] || { echo "wine-prefix: $wine not found; run scripts/setup.sh (wine64)" >&2; exit 127; }
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# A server left up by an interrupted run would outlive its deleted prefix for ever.
if [ -d "$prefix" ]; then "$server" -k 2>/dev/null || true; fi
rm -rf "$prefix"
"$wine" wineboot --init
"$server" -w
# A later -p wins over the wrapper's -p0. The server and the system's own programs that
# the first program starts (services.exe and the rest) live as long as the server: they
# are started here with nothing of ours open, or a test's output would stay open in them
# and its runner would wait for it for ever.
"$server" -p </dev/null >/dev/null 2>&1
"$wine" wineboot </dev/null >/dev/null 2>&1
