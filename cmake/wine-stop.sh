#!/usr/bin/env bash
# Stops the build's wineserver that wine-prefix.sh left running for the tests.
set -u
export WINEPREFIX=$1
/usr/lib/wine/wineserver -k 2>/dev/null
exit 0
