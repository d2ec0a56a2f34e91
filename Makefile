# The two set-up commands: `make play` and `make test`.
JOBS ?= $(shell nproc)
ARGS ?=

# `make play -- --mission 2` passes the words after `play` to the game.
ifeq (play,$(firstword $(MAKECMDGOALS)))
  PLAY_ARGS := $(wordlist 2,$(words $(MAKECMDGOALS)),$(MAKECMDGOALS))
  ifneq ($(PLAY_ARGS),)
    $(eval $(PLAY_ARGS):;@:)
  endif
endif

.PHONY: play test deps build-debug build-release build-asan test-asan soak fuzz bench clean

deps:
	tools/install-deps

build-debug: deps
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)

build-release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

build-asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

# The long runs (label soak) are left to `make soak`.
test: build-debug
	ctest --preset debug -j $(JOBS) -LE soak

test-asan: build-asan
	ctest --preset asan -j $(JOBS) -LE soak

# A hundred missions in one process and a thousand killed writers, under the
# sanitizers, with their output.
soak: build-asan
	ctest --preset asan -L soak -V

play: build-release
	build/release/app/forward-cover $(ARGS) $(PLAY_ARGS)

bench: build-release
	build/release/bench/fc-bench

# `make fuzz FUZZ_SECONDS=3600`: the fuzz targets under libFuzzer (clang), all
# at once for FUZZ_SECONDS each (FUZZ_FORKS processes per target), then the
# runs and coverage of each. Work files go to build/fuzz/fuzz-work.
FUZZ_SECONDS ?= 600
FUZZ_FORKS ?= 1
FUZZ_TARGETS ?=

fuzz:
	tools/install-deps fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS) --target fc-fuzz-targets
	FUZZ_FORKS=$(FUZZ_FORKS) tests/fuzz/run-fuzzers build/fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean:
	rm -rf build
