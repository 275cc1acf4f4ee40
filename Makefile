# make run: build the program as a release is and start it against the stand-in ERP service.
# make test: build everything and run every test.
SHELL := /bin/bash
.DEFAULT_GOAL := run

BUILD_DIR := build/desktop
# The program `make run` starts is built as a release is, in a folder of its own: the build in
# BUILD_DIR carries the WebDriver automation that only the window tests need.
RELEASE_DIR := build/desktop-release
STANDIN_PORT := 8000
# The client built here talks to the stand-in service; a release build sets the real origin.
SERVICE_ORIGIN ?= http://127.0.0.1:$(STANDIN_PORT)
JOBS ?= $(shell nproc)

WEB_SOURCES := $(shell find app components lib public -type f 2>/dev/null) \
	package.json next.config.mjs tsconfig.json postcss.config.mjs

.PHONY: deps web native release release-stress asan-stress test test-web test-first-load test-e2e test-e2e-repeat test-native test-release run bench

build/.deps-stamp: scripts/install-deps.sh package.json package-lock.json
	bash scripts/install-deps.sh
	npm ci --no-audit --no-fund
	mkdir -p build && touch $@

deps: build/.deps-stamp

out/.export-stamp: build/.deps-stamp $(WEB_SOURCES)
	NEXT_PUBLIC_SERVICE_ORIGIN=$(SERVICE_ORIGIN) NEXT_TELEMETRY_DISABLED=1 npx next build
	touch $@

web: out/.export-stamp

native: web
	cmake -S desktop -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

release: web
	cmake -S desktop -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DLOM_BUILD_TESTS=OFF -DLOM_BUILD_BRIDGE_STRESS=ON
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target lom-desktop

# The bridge's stress program, built as the release is (its window test runs it).
release-stress: release
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target lom-bridge-stress

# The same under AddressSanitizer, for a run by hand:
#   LOM_BRIDGE_STRESS_BIN=$(ASAN_DIR)/tests/bridge_stress/lom-bridge-stress LOM_BRIDGE_STRESS_SECONDS=180 …
ASAN_DIR := build/desktop-asan
asan-stress: web
	cmake -S desktop -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOM_BUILD_TESTS=OFF \
		-DLOM_BUILD_BRIDGE_STRESS=ON -DLOM_WEBDRIVER_AUTOMATION=OFF -DLOM_ASAN=ON
	cmake --build $(ASAN_DIR) -j $(JOBS) --target lom-bridge-stress

test-web: deps
	npx vitest run

# Every exported page's first-load JavaScript within the budget `make bench` measures it against.
FIRST_LOAD_BUDGET_KB ?= 250
test-first-load: web
	python3 bench/first-load/first_load.py --out out --budget-kb $(FIRST_LOAD_BUDGET_KB) --check

# The browser tests in E2E_GROUPS groups at once, then the window tests in E2E_WINDOW_GROUPS groups
# at once, each in a network namespace of its own (one after another where that is not allowed);
# each group's output is in build/e2e-groups/. The window tests wait for the browsers: beside the
# walks' browsers the program's window draws too slowly for their limits. Two browser groups: the
# page walk and the dialog walk each lead one.
E2E_GROUPS ?= 2
E2E_WINDOW_GROUPS ?= 2
test-e2e: native release-stress
	LOM_LOCAL_SERVER_BIN=$(abspath $(BUILD_DIR))/tools/lom-local-server bash scripts/e2e-groups.sh -g $(E2E_GROUPS) -w $(E2E_WINDOW_GROUPS)

# The browser and window tests N times (each run in a private network namespace);
# LOAD=4 keeps four CPU workers busy beside them.
N ?= 20
LOAD ?= 0
test-e2e-repeat: native release-stress
	LOM_LOCAL_SERVER_BIN=$(abspath $(BUILD_DIR))/tools/lom-local-server bash scripts/e2e-repeat.sh -n $(N) --load $(LOAD)

test-native: native
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The program `make run` starts holds no automation code and opens no inspector.
test-release: release
	bash scripts/check-release-program.sh $(RELEASE_DIR)/src/lom-desktop

# ctest runs last so that its summary closes the run.
test: native
	$(MAKE) --no-print-directory test-first-load
	$(MAKE) --no-print-directory test-web
	$(MAKE) --no-print-directory test-e2e
	$(MAKE) --no-print-directory test-release
	$(MAKE) --no-print-directory test-native

run: release
	bash scripts/run-desktop.sh $(RELEASE_DIR) $(STANDIN_PORT)

bench: native
	bash bench/run-all.sh $(BUILD_DIR)
