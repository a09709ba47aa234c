#!/usr/bin/env bash
# Installs every tool the build and the tests need. Idempotent: a machine that already
# has them pays one dpkg query and nothing else. Debian packages only.
set -euo pipefail

packages=(
  cmake ninja-build g++ make
  libgtest-dev googletest
  g++-mingw-w64-x86-64-win32 binutils-mingw-w64-x86-64
  wine64
  nlohmann-json3-dev
  python3
  librsvg2-bin optipng fonts-dejavu-core
)
# fuzz: libFuzzer and the sanitizer runtimes of Debian's default clang (`make fuzz`), and the
# symbolizer that names source lines in their reports.
packages+=(clang libclang-rt-dev llvm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Fail here, naming the tool, rather than deep inside a build.
for tool in cmake ninja x86_64-w64-mingw32-g++-win32 x86_64-w64-mingw32-dlltool \
            x86_64-w64-mingw32-windres /usr/lib/wine/wine64 rsvg-convert optipng; do
  command -v "$tool" >/dev/null 2>&1 || { echo "setup: missing $tool" >&2; exit 1; }
done
