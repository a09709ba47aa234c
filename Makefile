# The front door. Every target installs what is missing first (scripts/setup.sh), so a
# fresh machine needs nothing by hand.

.PHONY: all setup test plugin dist bench art clean

all: plugin

setup:
	@bash scripts/setup.sh

# Everything CI runs: native unit tests, the same under ASan/UBSan, then the Windows build's
# tests under Wine (the real plugin end to end). Ends with CTest's summary line.
test: setup
	cmake --preset native >/dev/null
	cmake --build --preset native
	ctest --preset native
	cmake --preset native-sanitize >/dev/null
	cmake --build --preset native-sanitize
	ctest --preset native-sanitize
	cmake --preset win64 >/dev/null
	cmake --build --preset win64
	ctest --preset win64

plugin: setup
	cmake --preset win64 >/dev/null
	cmake --build --preset win64 --target ZVKgauge
	mkdir -p dist
	cp build/win64/ZVKgauge.asi dist/ZVKgauge.asi
	@echo "wrote dist/ZVKgauge.asi"

# What a player downloads: dist/ZVKgauge-<version>.zip, the same bytes for the same commit.
dist: setup
	cmake --preset win64 >/dev/null
	cmake --build --preset win64 --target ZVKgauge
	python3 tools/dist/make_dist.py --asi build/win64/ZVKgauge.asi --out dist

# Speed targets, printed, not asserted: the pattern scan against memchr, and a shown frame
# against the natives it calls.
bench: setup
	cmake --preset native >/dev/null
	cmake --build --preset native --target pattern_bench frame_bench
	./build/native/pattern_bench
	./build/native/frame_bench

# Draws every gauge image again from tools/art/generate.py (resources/, docs/). The PNGs
# are committed, so building never needs this.
art: setup
	python3 tools/art/generate.py

clean:
	rm -rf build dist
