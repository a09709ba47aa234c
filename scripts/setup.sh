#!/usr/bin/env bash
# Installs what one or more make targets need, and no more: each group below is one list
# of Debian packages, and the arguments name the groups (default: base).
#
#   scripts/setup.sh base preview     # what `make test` needs
#
# Idempotent: a machine that already has them pays one dpkg query and nothing else. As
# root it installs with apt-get; as anyone else it names what is missing and stops, so a
# build never asks for a password half-way.
set -euo pipefail

# The native and Windows builds, the unit tests and the end-to-end tests under Wine; git for
# the commit's date and the reproducibility check's clones.
group_base=(
  cmake ninja-build g++ make
  libgtest-dev googletest
  g++-mingw-w64-x86-64-win32 gcc-mingw-w64-x86-64-win32 binutils-mingw-w64-x86-64
  wine64
  nlohmann-json3-dev
  python3
  git
)
# `make art`: the gauge images from their SVG source.
group_art=(python3 librsvg2-bin optipng fonts-dejavu-core)
# The frame renderer (zvk-preview) and `make demo`: stb's image and font code, and fonts
# whose licence (SIL OFL 1.1) lets the renderer carry them inside its program.
group_preview=(libstb-dev fonts-liberation2 fonts-dancingscript)
# `make demo`'s animated picture: img2webp joins the frames of a drive into one WebP.
group_demo=(webp)
# `make fuzz`: libFuzzer and the sanitizer runtimes of Debian's default clang, and the
# symbolizer that names source lines in their reports.
group_fuzz=(clang libclang-rt-dev llvm)

[ $# -gt 0 ] || set -- base

packages=()
for group in "$@"; do
  list="group_${group}[@]"
  if ! declare -p "group_${group}" >/dev/null 2>&1; then
    echo "setup: no group '$group' (groups: $(compgen -A variable group_ | sed 's/group_//g' | xargs))" >&2
    exit 2
  fi
  packages+=("${!list}")
done

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "setup: these Debian packages are missing: ${missing[*]}" >&2
  echo "setup: install them as root, then run make again:" >&2
  echo "    apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
