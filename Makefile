# SPDX-License-Identifier: MIT
# The set-up is in two commands, tools/play and tools/test, which install make and the rest
# and then run `make play` and `make test`.
#
#   make           (the first target) builds the game and its help viewer into build/ from
#                  the packages already installed; installs nothing
#   make play      installs what playing needs, builds tarvo and kavro, starts the game
#   make test      installs everything the tests need, builds everything, runs every test
#   make install   installs the game under PREFIX (/usr/local), DESTDIR honoured
#   make package   the Debian package build-deb/tarvo_VERSION_ARCH.deb, checked by lintian
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
BENCH_BUILD ?= build-bench
PACKAGE_BUILD ?= build-deb
PREFIX ?= /usr/local
WERROR ?= OFF
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all play test build deps deps-play configure install package clean test-asan \
        test-tsan test-fuzz bench web test-web

# A build tree configured afresh leaves the tests out until `make test` asks for them, so
# that playing needs none of the test tools.
TESTS_UNLESS_CONFIGURED = $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DTARVO_TESTS=OFF)
# The configurations are the presets of CMakePresets.json; the folders and WERROR given to make
# win over the presets' own.
CONFIGURE = cmake --preset default -B $(BUILD) -DTARVO_WERROR=$(WERROR)

all:
	$(CONFIGURE) $(TESTS_UNLESS_CONFIGURED)
	cmake --build $(BUILD) -j $(JOBS)

# The game finds kavro beside itself, and kavro the help text beside itself.
play: deps-play
	$(CONFIGURE) $(TESTS_UNLESS_CONFIGURED)
	cmake --build $(BUILD) -j $(JOBS) --target tarvo kavro
	./$(BUILD)/tarvo

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

configure: deps
	$(CONFIGURE) -DTARVO_TESTS=ON

install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

# Debian's layout: /usr, the programs in /usr/games and the data in /usr/share/games; built
# with Debian's compiler flags, every hardening included. The libraries the package depends
# on are found by dpkg-shlibdeps.
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
package: deps-package
	cmake --preset package -B $(PACKAGE_BUILD) -DTARVO_WERROR=$(WERROR) \
	      -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS)" \
	      -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)"
	rm -f $(PACKAGE_BUILD)/tarvo_*.deb
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB
	lintian --fail-on error $(PACKAGE_BUILD)/tarvo_*.deb

# The whole suite, end-to-end tests included, under AddressSanitizer and UndefinedBehavior-
# Sanitizer; the first report stops the run.
ASAN_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
           UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
test-asan: deps
	cmake --preset asan -B $(ASAN_BUILD) -DTARVO_WERROR=$(WERROR)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(ASAN_ENV) ctest --output-on-failure -j $(JOBS)

# The sound driver's tests under ThreadSanitizer: the tests labelled `sound`, those of the
# audio outputs and of the loudspeaker and music queue that the game and the driver share.
TSAN_ENV = TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
test-tsan: deps
	cmake --preset tsan -B $(TSAN_BUILD) -DTARVO_WERROR=$(WERROR)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target tests-sound
	cd $(TSAN_BUILD) && $(TSAN_ENV) ctest -L '^sound$$' --no-tests=error --output-on-failure -j $(JOBS)

# The libFuzzer targets (clang): the seed corpora and regression cases replayed, then each
# target fuzzed for FUZZ_SECONDS.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 20
test-fuzz: deps
	cmake --preset fuzz -B $(FUZZ_BUILD) -DTARVO_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	cd $(FUZZ_BUILD) && ctest -L fuzz --output-on-failure -j $(JOBS)

# Speed figures (not tests): the benchmark programs, then the scripts of tools/bench.
bench: deps
	cmake --preset bench -B $(BENCH_BUILD)
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	./tools/bench/run-all $(BENCH_BUILD)

# The web page: build-web/page/ holds the page's files and nothing else (index.html,
# tarvo.js, tarvo.wasm, readme.hlp), built from the same CMakeLists.txt with Debian's
# emscripten as the toolchain (its optimizer finds Debian's acorn through NODE_PATH) in
# build-web/. Any static server serves the page: python3 -m http.server -d build-web/page
WEB_BUILD ?= build-web
WEB_ENV = NODE_PATH=/usr/share/nodejs
web: configure
	./tools/install-deps web
	cmake --build $(BUILD) -j $(JOBS) --target tarvo_icon
	$(WEB_ENV) cmake --preset web -B $(WEB_BUILD) -DTARVO_WERROR=$(WERROR) \
	  -DTARVO_WEB_ICONS=$(abspath $(BUILD))/icons/hicolor
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# The page played in headless Chromium (Debian's, driven by Debian's python3-selenium), its
# canvas checked against the window host's picture drawn by the native render_screen; then
# played by taps alone in the browser's mobile emulation; its sound recorded while the page's
# main thread is kept busy; and a replay opened as a link, to
# the end picture the native headless replay gives.
test-web: web configure
	cmake --build $(BUILD) -j $(JOBS) --target tarvo_render_screen tarvo
	/usr/bin/python3 tests/web/test_page.py $(WEB_BUILD)/page $(BUILD)/tools/tarvo_render_screen
	/usr/bin/python3 tests/web/test_touch.py $(WEB_BUILD)/page $(BUILD)/tools/tarvo_render_screen
	/usr/bin/python3 tests/web/test_sound.py $(WEB_BUILD)/page $(BUILD)/tools/tarvo_render_screen
	/usr/bin/python3 tests/web/test_replay_link.py $(WEB_BUILD)/page $(BUILD)/tarvo \
	    $(BUILD)/tools/tarvo_render_screen

deps:
	./tools/install-deps

deps-play:
	./tools/install-deps play

deps-package:
	./tools/install-deps package

clean:
	rm -rf $(BUILD)
