# The newcomer's door: `make` (or `make run`) plays the app, `make test` runs every test.
PRESET ?= dev
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc)
ASSETS := $(BUILD)/assets
# What the app needs to run: the program and the generated content, none of the tests.
APP_TARGETS := playroom assets
# The tour plays with a seed of its own, so its screenshots repeat.
TOUR_SEED ?= 1
# The artists' folder: its files replace the generated ones by relative path (art/ when it exists).
ART ?= $(if $(wildcard art/.),art,)
ART_OPTION := $(if $(ART),--art $(ART),)
# WATCH=1: the window reloads the running scene when a file of the art folder changes.
WATCH_OPTION := $(if $(WATCH),--watch,)

.DEFAULT_GOAL := run
.PHONY: web web-serve test-web bench-web run test test-asan continuous-asan bench tour check-content contact-sheet fuzz-skeleton fuzz fuzz-story deps configure build app showcase face-tool fuzz-configure

deps:
	@sh scripts/deps

# Configures again when the presets change; CMake itself watches the CMakeLists. The touch marks the
# configure done even when CMake found nothing to rewrite.
$(BUILD)/build.ninja: CMakePresets.json | deps
	@cmake --preset $(PRESET) >/dev/null
	@touch $@

configure: deps $(BUILD)/build.ninja

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

app: configure
	@cmake --build $(BUILD) -j $(JOBS) --target $(APP_TARGETS)

run: app
	$(BUILD)/desktop/playroom --assets $(ASSETS) $(ART_OPTION) $(WATCH_OPTION)

tour: app
	$(BUILD)/desktop/playroom --headless --seed $(TOUR_SEED) --assets $(ASSETS) $(ART_OPTION) --screenshots out/tour

showcase: configure
	@cmake --build $(BUILD) -j $(JOBS) --target showcase
	$(BUILD)/desktop/showcase/showcase --headless

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The parents' face tool with its face detector: installs OpenCV (large) and configures again to find it.
face-tool: deps
	@PLAYROOM_FACE_DEPS=1 sh scripts/deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target playroom-face
	@echo "$(BUILD)/tools/playroom-face --help"

test-asan:
	@$(MAKE) --no-print-directory test PRESET=asan

# Continuous play round the ten games ten times (100 games) under the sanitizers: a few minutes.
continuous-asan:
	@$(MAKE) --no-print-directory build PRESET=asan
	PLAYROOM_CONTINUOUS_ROUNDS=10 build/asan/tests/app/test-app --gtest_filter='ContinuousPlay.AScripted*'

# Every bench runs even when one fails; the target fails when any did, naming them.
bench:
	@$(MAKE) --no-print-directory build PRESET=release
	@failed=; for b in build/release/bench/bench-*; do \
	  [ -x "$$b" ] || continue; "$$b" || failed="$$failed $${b##*/}"; done; \
	  [ -z "$$failed" ] || { echo "make bench: failed:$$failed" >&2; exit 1; }

check-content: configure
	@cmake --build $(BUILD) -j $(JOBS) --target content-check assets
	$(BUILD)/tools/content-check $(ART_OPTION) $(ASSETS)

contact-sheet: configure
	@cmake --build $(BUILD) -j $(JOBS) --target content-check assets
	$(BUILD)/tools/content-check --contact-sheet out/contact-sheet.png $(ASSETS)

FUZZ_TARGETS := fuzz-skeleton-json fuzz-atlas fuzz-sheet-plist fuzz-animation-plist fuzz-string-table \
  fuzz-strings-json fuzz-init-reply fuzz-settings fuzz-sound-facts fuzz-story-page fuzz-story-auto

# The fuzz preset: clang with the fuzzer's instrumentation in every library (needs the optional packages).
fuzz-configure:
	@PLAYROOM_OPTIONAL_DEPS=1 sh scripts/deps
	@$(MAKE) --no-print-directory build/fuzz/build.ninja PRESET=fuzz

# Every loader's fuzz target for FUZZ_SECONDS each (default 600), FUZZ_JOBS at a time (default 4),
# seeded from the generated content of the $(PRESET) build.
fuzz: app fuzz-configure
	@cmake --build build/fuzz -j $(JOBS) --target $(FUZZ_TARGETS)
	@sh fuzz/run.sh build/fuzz $(ASSETS) $${FUZZ_SECONDS:-600} $${FUZZ_JOBS:-4}

fuzz-skeleton: fuzz-configure
	@cmake --build build/fuzz -j $(JOBS) --target fuzz-skeleton-json fuzz-atlas
	@mkdir -p build/fuzz/corpus-json build/fuzz/corpus-atlas
	build/fuzz/skeleton/fuzz/fuzz-skeleton-json -max_total_time=$${FUZZ_SECONDS:-600} -dict=skeleton/fuzz/skeleton_json.dict build/fuzz/corpus-json skeleton/fuzz/corpus/json
	build/fuzz/skeleton/fuzz/fuzz-atlas -max_total_time=$${FUZZ_SECONDS:-600} build/fuzz/corpus-atlas skeleton/fuzz/corpus/atlas

# The story page and auto-play file readers, fuzzed as the skeleton loaders are.
fuzz-story: fuzz-configure
	@cmake --build build/fuzz -j $(JOBS) --target fuzz-story-page fuzz-story-auto fuzz-story-build
	@mkdir -p build/fuzz/corpus-story-page build/fuzz/corpus-story-auto build/fuzz/corpus-story-build
	build/fuzz/Classes/fuzz/fuzz-story-page -max_total_time=$${FUZZ_SECONDS:-600} -dict=Classes/fuzz/story.dict build/fuzz/corpus-story-page Classes/fuzz/corpus/page
	build/fuzz/Classes/fuzz/fuzz-story-auto -max_total_time=$${FUZZ_SECONDS:-600} -dict=Classes/fuzz/story.dict build/fuzz/corpus-story-auto Classes/fuzz/corpus/auto
	@sh fuzz/seed_story_build.sh $(ASSETS) build/fuzz/corpus-story-build
	build/fuzz/fuzz/fuzz-story-build -max_total_time=$${FUZZ_SECONDS:-600} -detect_leaks=0 -timeout=5 -max_len=4096 -dict=fuzz/story_build.dict build/fuzz/corpus-story-build

# ---- the browser build (web/): Debian's emscripten, libraries from Debian's sources (built once)
WEB_SITE := build/web
# Debian's emscripten finds its JavaScript helpers among Debian's node modules.
WEB_ENV := NODE_PATH=/usr/share/nodejs CCACHE_BASEDIR=$(CURDIR)

# The page in build/web/: the module, its loader and the content (the dev build makes the content
# and the page's server).
web: configure
	@cmake --build $(BUILD) -j $(JOBS) --target assets web-serve
	@sh scripts/web-deps
	@sh scripts/web-sysroot build/web-sysroot
	@[ -f build/web-cmake/build.ninja ] || $(WEB_ENV) cmake --preset web >/dev/null
	@$(WEB_ENV) cmake --build build/web-cmake -j $(JOBS) --target playroom
	@python3 web/tools/pack_content.py $(ASSETS) web/page $(WEB_SITE)

# The page and the start-up server's scenarios on one loopback port (SCENARIO=ok by default).
web-serve: web
	$(BUILD)/web/serve/web-serve --site $(WEB_SITE) --scenario $${SCENARIO:-ok}

# The browser tests: the web build in Debian's headless chromium, by touch (web/tests/), compared with
# the desktop's headless run at the same seed. Each step has its own time limit; this one stops a run
# that hangs all the same (it takes under a minute).
WEB_TEST_SECONDS ?= 1200
test-web: web
	@PLAYROOM_BROWSER_DEPS=1 sh scripts/web-deps
	@cmake --build $(BUILD) -j $(JOBS) --target playroom
	timeout --kill-after=10 $(WEB_TEST_SECONDS) node --test web/tests/first_run.test.js

# The web build's figures: module size, first-screen download, first frame, frame time at the menu.
bench-web: web
	@PLAYROOM_BROWSER_DEPS=1 sh scripts/web-deps
	@node web/tests/bench.js
