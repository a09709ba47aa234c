#!/bin/sh
# The README's `make plugin` on a machine where `make test` has not yet installed the skin
# preview's packages: the Windows preset configures and the plugin builds without them. The
# preview's fonts are pointed at a path that does not exist, which is how such a machine
# looks to cmake/preview.cmake.
#
#   plugin_alone.sh SOURCE WORK
set -eu
source=$1
work=$2
rm -rf "$work"
cd "$source"
missing="$work/no-fonts/missing.ttf"
cmake --preset win64 -B "$work/build" -DZVK_FONT_SANS="$missing" -DZVK_FONT_SCRIPT="$missing" \
    >"$work.configure.log" 2>&1 || { cat "$work.configure.log"; exit 1; }
grep -q "zvk-preview" "$work/build/build.ninja" || { echo "no zvk-preview step at all"; exit 1; }
cmake --build "$work/build" --target ZVKgauge >"$work.build.log" 2>&1 ||
    { tail -40 "$work.build.log"; exit 1; }
test -s "$work/build/ZVKgauge.asi" || { echo "no ZVKgauge.asi"; exit 1; }
echo "plugin_alone: configured without the preview's packages and built ZVKgauge.asi"
