# Thin wrapper over CMake: `make run` builds and starts Tarvel, `make test` builds with the
# sanitizers and runs every test. Both first install the Debian packages that are missing.

BUILD      ?= build
TEST_BUILD ?= build-test
BENCH_BUILD ?= build-bench
PORTABLE_BUILD ?= build-portable
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps build run test test-portable bench bench-quick fuzz format format-check clean

all: build

deps:
	@scripts/install-deps

# Quiet: no line per build step or per directory, only the compiler's warnings and errors, and a
# word before a first build, which takes a few minutes.
build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEL_TESTS=OFF -DCMAKE_RULE_MESSAGES=OFF >/dev/null
	@[ -x $(BUILD)/bin/tarvel ] || echo "Building Tarvel in $(BUILD)/ for the first time: a few minutes."
	@MAKEFLAGS=--no-print-directory cmake --build $(BUILD) -j $(JOBS)

run: build
	@echo "Tarvel: $(abspath $(BUILD))/bin/tarvel, column ends kept in $(abspath $(BUILD))/bin/settings.ini"
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ] && [ "$$QT_QPA_PLATFORM" != offscreen ]; then \
		echo "tarvel: no display to show its window on (DISPLAY is not set); start it from a desktop session."; \
		exit 1; \
	fi
	@$(BUILD)/bin/tarvel

# The test build holds the benchmark too, so that a change that breaks it fails here; warnings
# are errors in it.
TEST_CONFIGURE = cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTARVEL_SANITIZE=ON \
	-DTARVEL_WERROR=ON -DTARVEL_BENCH=ON >/dev/null

test: deps
	@$(TEST_CONFIGURE)
	@cmake --build $(TEST_BUILD) -j $(JOBS)
	@cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

# The computing tests (common, columns, report, volume) in a build that holds exact values as a
# compiler without 128-bit integers does (MSVC): 64 bits inline, limbs beyond. Only their
# libraries and tests are built; the targets are named after the test files.
PORTABLE_LAYERS = common columns report volume
PORTABLE_SOURCES = $(foreach layer,$(PORTABLE_LAYERS),$(wildcard tests/$(layer)/tst_*.cpp))
test-portable: deps
	@cmake -S . -B $(PORTABLE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTARVEL_SANITIZE=ON -DTARVEL_WERROR=ON \
		-DTARVEL_NO_INT128=ON >/dev/null
	@cmake --build $(PORTABLE_BUILD) -j $(JOBS) --target $(subst /,_,$(PORTABLE_SOURCES:tests/%.cpp=%))
	@cd $(PORTABLE_BUILD) && ctest --output-on-failure -j $(JOBS) -R "^($$(echo $(PORTABLE_LAYERS) | tr ' ' '|'))/tst_"

# BENCH_ARGS: e.g. --runs 11. pandas and mawk, which the benchmark compares with, come from Debian.
bench:
	@scripts/install-deps bench
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DTARVEL_TESTS=OFF -DTARVEL_BENCH=ON >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target tarvel-bench tarvel
	@QT_QPA_PLATFORM=offscreen $(BENCH_BUILD)/bin/tarvel-bench $(BENCH_ARGS)

# The benchmark once on a small report, in the test build, so that it cannot rot: seconds, and
# its figures mean nothing there. The sanitizer options are the tests' (tests/CMakeLists.txt says
# why intercept_tls_get_addr is off).
bench-quick: deps
	@$(TEST_CONFIGURE)
	@cmake --build $(TEST_BUILD) -j $(JOBS) --target tarvel-bench tarvel
	@QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
		$(TEST_BUILD)/bin/tarvel-bench --quick

# FUZZ_SECONDS: how long each target runs.
FUZZ_SECONDS ?= 300
fuzz: deps
	@scripts/fuzz $(FUZZ_SECONDS)

# format applies .clang-format to src/ tests/ bench/ fuzz/; format-check fails on a file it would change.
format:
	@scripts/format

format-check:
	@scripts/format --check

# Deletes the build folders but keeps the saved column ends, $(BUILD)/bin/settings.ini.
clean:
	rm -rf $(TEST_BUILD) $(BENCH_BUILD) $(PORTABLE_BUILD)
	@if [ -d $(BUILD) ]; then \
		find $(BUILD) -mindepth 1 ! -path '$(BUILD)/bin' ! -path '$(BUILD)/bin/settings.ini' -delete; \
	fi
