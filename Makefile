# Two commands do all the set-up: `make play` and `make test`.
BUILD ?= build
WERROR ?= OFF
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test build deps configure clean

# build/ comes first on the PATH, so that F1 finds the help viewer kavro built beside tarvo.
play: build
	PATH="$(abspath $(BUILD)):$$PATH" ./$(BUILD)/tarvo

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DTARVO_WERROR=$(WERROR)

deps:
	./tools/install-deps

clean:
	rm -rf $(BUILD)
