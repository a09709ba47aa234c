# The front door. Every target first installs what it needs and no more
# (scripts/setup.sh GROUP...), so a fresh machine needs nothing by hand.

.PHONY: all setup test plugin dist bench fuzz soak art demo preview preview-golden clean

SETUP = bash scripts/setup.sh

all: plugin

# Everything any target needs.
setup:
	@$(SETUP) base art preview demo fuzz

# Everything CI runs: native unit tests, the same under ASan/UBSan, then the Windows build's
# tests under Wine (the real plugin end to end) and, alone, the commit built in two clones
# and compared byte for byte (tests/dist/reproducible.py). Ends with CTest's summary line.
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

# What a player downloads: dist/ZVKgauge-<version>.zip, the same bytes for the same commit,
# with the skin preview for Windows and the licences of the fonts it carries.
dist:
	@$(SETUP) base preview
	cmake --preset win64 >/dev/null
	cmake --build --preset win64 --target ZVKgauge zvk-preview
	python3 tools/dist/make_dist.py --asi build/win64/ZVKgauge.asi --out dist \
		--preview build/win64/zvk-preview.exe \
		--extra zvk-preview-licences.txt=build/win64/zvk-preview-licences.txt
	cp build/win64/ZVKgauge.asi.debug dist/ZVKgauge-$$(cat VERSION).asi.debug
	@echo "dist/ZVKgauge-$$(cat VERSION).asi.debug: the plugin's symbols, kept beside the zip (not in it)"

# Speed targets, printed, not asserted (the README's Bench section says what each measures):
# the pattern scan against memchr, a shown frame against the natives it calls, natively and
# under Wine, the skin preview's redraw after a save, the guarded read of game memory
# against a plain load, under Wine, and the built-in images' video memory with the cost of
# decoding one, under Wine.
bench:
	@$(SETUP) base preview
	cmake --preset native >/dev/null
	cmake --build --preset native --target pattern_bench frame_bench preview_frame_bench
	./build/native/pattern_bench
	./build/native/frame_bench
	./build/native/preview_frame_bench
	cmake --preset win64 >/dev/null
	cmake --build --preset win64 --target guarded_read_bench frame_wine_bench image_bench
	test -d build/win64/wineprefix || cmake/wine-prefix.sh $(CURDIR)/build/win64/wineprefix
	./build/win64/wine-run.sh build/win64/guarded_read_bench.exe
	./build/win64/wine-run.sh build/win64/frame_wine_bench.exe
	./build/win64/wine-run.sh build/win64/image_bench.exe $(CURDIR)
	cmake/wine-stop.sh $(CURDIR)/build/win64/wineprefix

# Each fuzz target for FUZZ_SECONDS (default three minutes) under ASan and UBSan, from the
# committed seeds; what it learns goes to build/fuzz/corpus, a crash to build/fuzz/findings.
# A crash input worth keeping is copied into tests/fuzz/corpus/<target>, which `make test`
# replays.
FUZZ_SECONDS ?= 180
fuzz:
	@$(SETUP) base fuzz
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz
	@for t in ini pattern_scan png_check file_version skin_ini; do \
	  mkdir -p build/fuzz/corpus/$$t build/fuzz/findings; \
	  echo "fuzz: $$t for $(FUZZ_SECONDS) s"; \
	  ./build/fuzz/$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=build/fuzz/findings/$$t- $$(test -f tests/fuzz/$$t.dict && echo -dict=tests/fuzz/$$t.dict) \
	    build/fuzz/corpus/$$t tests/fuzz/corpus/$$t 2>build/fuzz/$$t.log || { tail -40 build/fuzz/$$t.log; exit 1; }; \
	  grep -E "^(Done|stat::number_of_executed_units|stat::peak_rss)" build/fuzz/$$t.log; \
	done

# One million frames of the whole plugin against a lying world, under ASan and UBSan.
SOAK_FRAMES ?= 1000000
soak:
	@$(SETUP) base
	cmake --preset native-sanitize >/dev/null
	cmake --build --preset native-sanitize --target soak
	./build/native-sanitize/soak --frames $(SOAK_FRAMES)

# Draws every gauge image again from tools/art/generate.py (resources/, docs/). The PNGs
# are committed, so building never needs this.
art:
	@$(SETUP) art
	python3 tools/art/generate.py

# The real plugin under Wine on scripted drives, rendered to docs/demo (tools/preview/demo),
# with the animated drive at the top of the README.
demo:
	@$(SETUP) base preview demo
	cmake --preset win64 >/dev/null
	cmake --build --preset win64 --target ZVKgauge zvk-sim
	cmake --preset native >/dev/null
	cmake --build --preset native --target zvk-preview
	python3 tools/preview/demo/run_demo.py
	cmake/wine-stop.sh $(CURDIR)/build/win64/wineprefix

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
