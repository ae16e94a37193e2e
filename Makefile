# Thin wrapper over CMake: `make run` builds and starts Tarvel, `make test` builds with the
# sanitizers and runs every test. Both first install the Debian packages that are missing.

BUILD      ?= build
TEST_BUILD ?= build-test
BENCH_BUILD ?= build-bench
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps build run test bench fuzz clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEL_TESTS=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ] && [ "$$QT_QPA_PLATFORM" != offscreen ]; then \
		echo "tarvel: no display to show its window on (DISPLAY is not set); start it from a desktop session."; \
		exit 1; \
	fi
	@$(BUILD)/bin/tarvel

test: deps
	@cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTARVEL_SANITIZE=ON >/dev/null
	@cmake --build $(TEST_BUILD) -j $(JOBS)
	@cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DTARVEL_TESTS=OFF -DTARVEL_BENCH=ON >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target tarvel-bench tarvel
	@QT_QPA_PLATFORM=offscreen $(BENCH_BUILD)/bin/tarvel-bench

# FUZZ_SECONDS: how long each target runs.
FUZZ_SECONDS ?= 300
fuzz: deps
	@scripts/fuzz $(FUZZ_SECONDS)

# Deletes the build folders but keeps the saved column ends, $(BUILD)/bin/settings.ini.
clean:
	rm -rf $(TEST_BUILD) $(BENCH_BUILD)
	@if [ -d $(BUILD) ]; then \
		find $(BUILD) -mindepth 1 ! -path '$(BUILD)/bin' ! -path '$(BUILD)/bin/settings.ini' -delete; \
	fi
