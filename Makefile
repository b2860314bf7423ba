# Two commands do all the set-up: `make play` and `make test`.
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
BENCH_BUILD ?= build-bench
WERROR ?= OFF
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test build deps configure clean test-asan test-tsan test-fuzz bench web test-web

# build/ comes first on the PATH, so that F1 finds the help viewer kavro built beside tarvo.
play: build
	PATH="$(abspath $(BUILD)):$$PATH" ./$(BUILD)/tarvo

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DTARVO_WERROR=$(WERROR)

# The whole suite, end-to-end tests included, under AddressSanitizer and UndefinedBehavior-
# Sanitizer; the first report stops the run.
ASAN_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
           UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DTARVO_WERROR=$(WERROR) -DTARVO_SANITIZE=address,undefined
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(ASAN_ENV) ctest --output-on-failure -j $(JOBS)

# The sound driver's tests under ThreadSanitizer: the audio outputs and the loudspeaker and
# music queue that the game and the driver share.
TSAN_ENV = TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
TSAN_CONSOLE_TESTS = Loudspeaker*:ToneTicks.*:MusicClock.*:MusicQueue.*:NoteFrequency.*:NoteDurations.*:MusicString*:Notation/*
test-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DTARVO_WERROR=$(WERROR) -DTARVO_SANITIZE=thread
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target audio_tests console_tests
	$(TSAN_ENV) ./$(TSAN_BUILD)/tests/audio_tests
	$(TSAN_ENV) ./$(TSAN_BUILD)/tests/console_tests --gtest_filter='$(TSAN_CONSOLE_TESTS)'

# The libFuzzer targets (clang): the seed corpora and regression cases replayed, then each
# target fuzzed for FUZZ_SECONDS.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 20
test-fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DTARVO_FUZZ=ON \
	      -DTARVO_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	cd $(FUZZ_BUILD) && ctest -L fuzz --output-on-failure -j $(JOBS)

# Speed figures (not tests): the benchmark programs, then the scripts of tools/bench.
bench: deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DTARVO_BENCHMARKS=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	./tools/bench/run-all $(BENCH_BUILD)

# The web page: build-web/ holds index.html, tarvo.js, tarvo.wasm and readme.hlp, built with
# Debian's emscripten (its optimizer finds Debian's acorn through NODE_PATH). Any static
# server serves it: python3 -m http.server -d build-web
WEB_BUILD ?= build-web
WEB_ENV = NODE_PATH=/usr/share/nodejs
web:
	./tools/install-deps web
	$(WEB_ENV) emcmake cmake -S src/hosts/web/wasm -B $(WEB_BUILD) -G Ninja -DTARVO_WERROR=$(WERROR)
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# The page played in headless Chromium (Debian's, driven by Debian's python3-selenium), its
# canvas checked against the window host's picture drawn by the native render_screen.
test-web: web configure
	cmake --build $(BUILD) -j $(JOBS) --target tarvo_render_screen
	/usr/bin/python3 tests/web/test_page.py $(WEB_BUILD) $(BUILD)/tools/tarvo_render_screen

deps:
	./tools/install-deps

clean:
	rm -rf $(BUILD)
