# The two commands a fresh machine needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test test-debian13 soak test-sanitizers bench screenshots package package-check clean format format-check

deps:
	@bash scripts/install-deps.sh

# Configures a build folder that has no generated build system yet (a new
# one, or one whose last configure failed); once it has one, the build
# configures again by itself when a CMake file has changed.
configure: deps
	@[ -f $(BUILD)/Makefile ] || [ -f $(BUILD)/build.ninja ] || \
		cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUVUD_WERROR=ON >/dev/null || { \
		echo "make: configuring $(BUILD) failed (above). Mend the cause and run make again: it" \
			"configures again. To start from an empty build folder: make clean" >&2; exit 1; }

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/ruvud-zelvo

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# `make test` again in a Debian 13 root (scripts/debian13-root.sh), made with
# debootstrap and kept under /var/cache/ruvud-zelvo between runs.
test-debian13: deps
	@JOBS=$(JOBS) bash scripts/debian13-root.sh

# The statistical draw test and the randomized session with fresh seeds and
# many more draws and steps; each prints its seed. `make soak SEED=<seed>`
# replays a run with that seed.
SEED ?=
soak: build
	@status=0; \
	export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 LANG=C.UTF-8 RUVUD_SOAK=1; \
	$(if $(SEED),export RUVUD_TEST_SEED=$(SEED) RUVUD_SESSION_SEED=$(SEED);) \
	$(BUILD)/tests/games/tst_drawnumbers || status=1; \
	$(BUILD)/tests/shell/tst_randomsession || status=1; \
	exit $$status

# Every benchmark under the offscreen platform and on a private X display with
# a window manager, then one table of the figures that have a goal.
bench: build
	@bash bench/run-benchmarks.sh $(BUILD)

clean:
	rm -rf $(BUILD)

# The C++ sources follow .clang-format: `make format-check` names every file
# that does not and fails; `make format` rewrites them.
FORMAT_FILES = $(shell find src tests bench tools -name '*.cpp' -o -name '*.h')
format-check: deps
	@clang-format --dry-run --Werror $(FORMAT_FILES)

format: deps
	@clang-format -i $(FORMAT_FILES)

# Every window under the offscreen platform into docs/screenshots, and the
# Ruvud 649 panel once more at a scale factor of 2.
screenshots: build
	@$(BUILD)/tools/screenshots docs/screenshots
	@$(BUILD)/tools/browserscreenshot docs/screenshots
	@QT_SCALE_FACTOR=2 $(BUILD)/tools/screenshots $(BUILD)/scale2 >/dev/null
	@cp $(BUILD)/scale2/ruvud649.png docs/screenshots/ruvud649-scale2.png

# The Debian package of debian/, built by dpkg-buildpackage (unsigned) into
# $(BUILD)/deb; `make package-check` runs Debian's checks on it, all of them or
# those named, e.g. `make package-check CHECKS="lintian hardening"`.
CHECKS ?= lintian hardening reproducible piuparts autopkgtest
package: deps
	@bash scripts/build-package.sh $(BUILD)/deb $(JOBS)

package-check: package
	@bash scripts/package-check.sh $(BUILD)/deb $(JOBS) $(CHECKS)

# The test suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer
# in a second build folder (the package test is left out). The web engine's
# own libraries free some objects with a mismatched size and leak in threads
# of their own; that check is off and those leaks are suppressed, nothing else.
ASAN_BUILD ?= build-asan
test-sanitizers: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUVUD_WERROR=ON -DRUVUD_SANITIZE=ON -DRUVUD_BUILD_BENCHMARKS=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:new_delete_type_mismatch=0 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE packaging
