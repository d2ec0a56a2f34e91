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

.PHONY: play test deps build-debug build-release build-asan test-asan bench clean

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

test: build-debug
	ctest --preset debug -j $(JOBS)

test-asan: build-asan
	ctest --preset asan -j $(JOBS)

play: build-release
	build/release/app/forward-cover $(ARGS) $(PLAY_ARGS)

bench: build-release
	build/release/bench/fc-bench

clean:
	rm -rf build
