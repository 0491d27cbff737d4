# The two commands a fresh machine needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench screenshots package clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUVUD_WERROR=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/ruvud-zelvo

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD)/bench/bench_drawnumbers
	@$(BUILD)/bench/bench_startup

clean:
	rm -rf $(BUILD)

screenshots: build
	@$(BUILD)/tools/screenshots docs/screenshots
	@$(BUILD)/tools/browserscreenshot docs/screenshots

package: build
	@cd $(BUILD) && cpack -G DEB
