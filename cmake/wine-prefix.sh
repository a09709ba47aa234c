#!/usr/bin/env bash
# Makes the build's Wine prefix anew, so every test run starts from the same Windows.
set -eu
prefix=$1
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || { echo "wine-prefix: $wine not found; run scripts/setup.sh (wine64)" >&2; exit 127; }
rm -rf "$prefix"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
"$wine" wineboot --init
/usr/lib/wine/wineserver -w
