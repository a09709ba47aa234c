# The front door. Every target first installs what it needs and no more
# (scripts/setup.sh GROUP...), so a fresh machine needs nothing by hand.

.PHONY: all setup test plugin bench art demo preview preview-golden clean

SETUP = bash scripts/setup.sh

all: plugin

# Everything any target needs.
setup:
	@$(SETUP) base art preview

# Everything CI runs: native unit tests, the same under ASan/UBSan, then the Windows build's
# tests under Wine (the real plugin end to end). Ends with CTest's summary line.
test:
	@$(SETUP) base preview
	cmake --preset native >/dev/null
	cmake --build --preset native
	ctest --preset native
	cmake --preset native-sanitize >/dev/null
	cmake --build --preset native-sanitize
	ctest --preset native-sanitize
	cmake --preset win64 >/dev/null
	cmake --build --preset win64
	ctest --preset win64

plugin:
	@$(SETUP) base
	cmake --preset win64 >/dev/null
	cmake --build --preset win64 --target ZVKgauge
	mkdir -p dist
	cp build/win64/ZVKgauge.asi dist/ZVKgauge.asi
	@echo "wrote dist/ZVKgauge.asi"

# Speed targets, printed, not asserted: the pattern scan against memchr.
bench:
	@$(SETUP) base
	cmake --preset native >/dev/null
	cmake --build --preset native --target pattern_bench
	./build/native/pattern_bench

# Draws every gauge image again from tools/art/generate.py (resources/, docs/). The PNGs
# are committed, so building never needs this.
art:
	@$(SETUP) art
	python3 tools/art/generate.py

# The real plugin under Wine on scripted drives, rendered to docs/demo (tools/preview/demo).
demo:
	@$(SETUP) base preview
	cmake --preset win64 >/dev/null
	cmake --build --preset win64 --target ZVKgauge zvk-sim
	cmake --preset native >/dev/null
	cmake --build --preset native --target zvk-preview
	python3 tools/preview/demo/run_demo.py

# The renderer for skin authors, for Windows and for Linux, with the licences of the fonts
# it carries.
preview:
	@$(SETUP) base preview
	cmake --preset win64 >/dev/null
	cmake --build --preset win64 --target zvk-preview
	cmake --preset native >/dev/null
	cmake --build --preset native --target zvk-preview
	mkdir -p dist
	cp build/win64/zvk-preview.exe build/native/zvk-preview build/win64/zvk-preview-licences.txt dist/
	@echo "wrote dist/zvk-preview.exe, dist/zvk-preview and dist/zvk-preview-licences.txt"

# Records the renderer's golden picture anew, after a change to the art or the renderer
# that is meant to show (look at it before committing).
preview-golden:
	@$(SETUP) base preview
	cmake --preset native >/dev/null
	cmake --build --preset native --target zvk-preview
	./build/native/zvk-preview --trace tools/preview/tests/golden/vantor_frame.jsonl \
		--root . --out tools/preview/tests/golden/vantor_1920x1080.png

clean:
	rm -rf build dist
