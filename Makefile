# The two commands of the README do all the set-up on a fresh Debian machine:
#   make run    installs what is missing, builds (Release) and runs the default case into out/
#   make test   installs what is missing, builds and runs every test, optimised and sanitized
.PHONY: all deps build programs run test test-release test-sanitize check-threads bench fuzz gui screenshot format clean

BUILD := build/release
CLI := $(BUILD)/bin/kinevar-cli

all: build

deps:
	scripts/install-deps

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release

# Only the two programs that `make run` starts, not the tests.
programs: deps
	cmake --preset release >/dev/null
	cmake --build --preset release --target kinevar-cli kinevar-plot

run: programs
	$(CLI) run -o out/kinevar --plot

test: test-release test-sanitize

test-release: build
	ctest --preset release

# Core and command line under AddressSanitizer and UndefinedBehaviorSanitizer: the same golden
# files and the same determinism hash as the optimised build.
test-sanitize: deps
	cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize
	ctest --preset sanitize

# The window's run on its worker thread under ThreadSanitizer: the form's and the results link's
# tests, with Qt's own internals suppressed (tests/app/qt_thread_sanitizer.supp). Not part of
# `test`: its build takes about a quarter of an hour on two cores.
check-threads: deps
	cmake --preset threads >/dev/null
	cmake --build --preset threads
	ctest --preset threads

bench: deps
	cmake --preset bench >/dev/null
	cmake --build --preset bench
	build/bench/bin/kinevar_bench

# Case-file loading under libFuzzer (clang, ASan, UBSan) for FUZZ_SECONDS. The corpus grows in
# build/fuzz/corpus; an input that fails lands in build/fuzz/crashes/ and stops the run.
FUZZ_SECONDS ?= 600
fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz
	mkdir -p build/fuzz/corpus build/fuzz/crashes
	build/fuzz/bin/case_file_fuzzer -max_total_time=$(FUZZ_SECONDS) -dict=fuzz/case_file.dict \
	  -artifact_prefix=build/fuzz/crashes/ build/fuzz/corpus fuzz/seeds

gui: build
	$(BUILD)/bin/kinevar

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build out
