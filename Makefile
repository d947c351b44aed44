# The two commands of a fresh machine: `make demo` and `make test`.
JOBS ?= $(shell nproc)
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
RELEASE_BUILD ?= build-release
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
SOAK_SECONDS ?= 60
SOAK_JOBS ?= 4
SOAK_FLAGS ?=

.PHONY: all deps build test test-sanitize soak fuzz bench demo clean format format-check

all: build

deps:
	./scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DAOT_SANITIZE=ON -DAOT_BUILD_BENCH=OFF
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

# The randomized host and CDN soak in the sanitizer tree: random seeds are begun for
# SOAK_SECONDS, each printed with its outcome; replay one with
#   $(SANITIZE_BUILD)/tools/soak --seed N
soak: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DAOT_SANITIZE=ON -DAOT_BUILD_BENCH=OFF
	cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target soak
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  $(SANITIZE_BUILD)/tools/soak --seconds $(SOAK_SECONDS) --jobs $(SOAK_JOBS) $(SOAK_FLAGS)

# clang with libFuzzer in a tree of its own; every target runs FUZZ_SECONDS from its seeds.
fuzz: deps
	FUZZ_BUILD=$(FUZZ_BUILD) ./scripts/fuzz $(FUZZ_SECONDS)

bench: deps
	cmake -S . -B $(RELEASE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O3 -DNDEBUG" -DAOT_BUILD_TESTS=OFF
	cmake --build $(RELEASE_BUILD) -j $(JOBS)
	./bench/run $(RELEASE_BUILD)

# Only what the demo runs: the launcher, its resources, the demo content and the three tools.
DEMO_TARGETS = aot-launcher aot_resources demo_content package-builder cdn-serve host-sim

demo: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target $(DEMO_TARGETS)
	./scripts/demo $(BUILD)

# Both take the tracked *.cpp and *.h: format rewrites them to .clang-format, format-check
# lists the ones that differ and fails.
format:
	./scripts/check-format --fix

format-check:
	./scripts/check-format

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(RELEASE_BUILD) $(FUZZ_BUILD)
