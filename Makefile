# The two commands a fresh machine needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
# Warnings are errors for the project's own checks and never for a user: CI
# (where the CI variable is set) and `make strict` make them fatal; `make run`,
# `make test` and `make package` on a user's machine show them and build. A
# build folder keeps its setting until WERROR is given again.
WERROR ?= $(if $(CI),ON,)

.PHONY: deps configure build run test strict test-clang test-debian soak test-sanitizers bench screenshots package package-check clean format format-check subject-check

deps:
	@bash scripts/install-deps.sh

# Configures a build folder that has no generated build system yet (a new
# one, or one whose last configure failed); once it has one, the build
# configures again by itself when a CMake file has changed.
CONFIGURE_FLAGS ?=
configure: deps
	@{ if [ -f $(BUILD)/Makefile ] || [ -f $(BUILD)/build.ninja ]; then \
		[ -z "$(WERROR)" ] || grep -qx 'RUVUD_WERROR:BOOL=$(WERROR)' $(BUILD)/CMakeCache.txt || \
			cmake -DRUVUD_WERROR=$(WERROR) $(BUILD) >/dev/null; \
	else \
		cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUVUD_WERROR=$(or $(WERROR),OFF) \
			$(CONFIGURE_FLAGS) >/dev/null; \
	fi; } || { \
		echo "make: configuring $(BUILD) failed (above). Mend the cause and run make again: it" \
			"configures again. To start from an empty build folder: make clean" >&2; exit 1; }

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/ruvud-zelvo

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# `make test` with every warning fatal, as CI builds.
strict:
	@$(MAKE) --no-print-directory test WERROR=ON

# The program and the suite built with clang in a build folder of their own,
# and the offscreen rows run (the desktop and Wayland lanes run with GCC's
# build).
CLANG_BUILD ?= build-clang
test-clang: deps
	@$(MAKE) --no-print-directory configure BUILD=$(CLANG_BUILD) \
		CONFIGURE_FLAGS="-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++"
	@cmake --build $(CLANG_BUILD) -j $(JOBS)
	@ctest --test-dir $(CLANG_BUILD) --output-on-failure -j $(JOBS) -L offscreen

# `make test` again in a root of another Debian release, SUITE (trixie is
# Debian 13, forky the testing release of the mirror): scripts/debian-root.sh,
# made with debootstrap and kept under /var/cache/ruvud-zelvo between runs.
# ROOT_COMMAND runs in its place, e.g. ROOT_COMMAND="make test-clang".
SUITE ?= trixie
ROOT_COMMAND ?=
test-debian: deps
	@JOBS=$(JOBS) bash scripts/debian-root.sh $(SUITE) $(ROOT_COMMAND)

# The statistical draw test and the randomized session with fresh seeds and
# many more draws and steps; each prints its seed. `make soak SEED=<seed>`
# replays a run with that seed. Then the address flood with the interface
# held to the stops a quiet machine meets (the suite leaves a wide margin).
SEED ?=
soak: build
	@status=0; \
	export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 LANG=C.UTF-8 RUVUD_SOAK=1; \
	$(if $(SEED),export RUVUD_TEST_SEED=$(SEED) RUVUD_SESSION_SEED=$(SEED);) \
	$(BUILD)/tests/games/tst_drawnumbers || status=1; \
	$(BUILD)/tests/shell/tst_randomsession || status=1; \
	$(BUILD)/tests/web/tst_hostilepages addressFloodStaysFlat || status=1; \
	exit $$status

# Every benchmark under the offscreen platform and on a private X display with
# a window manager, then one table of the figures that have a goal.
bench: build
	@bash bench/run-benchmarks.sh $(BUILD)

clean:
	rm -rf $(BUILD)

# The C and C++ sources follow .clang-format: `make format-check` names every file
# that does not and fails; `make format` rewrites them.
FORMAT_FILES = $(shell find src tests bench tools -name '*.cpp' -o -name '*.c' -o -name '*.h')
format-check: deps
	@clang-format --dry-run --Werror $(FORMAT_FILES)

format: deps
	@clang-format -i $(FORMAT_FILES)

# Every commit subject since the rule began is at most 72 characters.
subject-check:
	@bash scripts/check-subjects.sh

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
# in a second build folder (the package test and the GNOME and KDE lanes,
# whose probes of KWin's scripting and mutter's remote desktop run past their
# bounds at the sanitizers' pace, are left out: the program's own code runs
# under them on every other lane). The web engine's
# own libraries free some objects with a mismatched size and leak in threads
# of their own; that check is off and those leaks are suppressed, nothing else.
ASAN_BUILD ?= build-asan
test-sanitizers: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUVUD_WERROR=$(or $(WERROR),OFF) -DRUVUD_SANITIZE=ON -DRUVUD_BUILD_BENCHMARKS=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:new_delete_type_mismatch=0 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE 'packaging|gnome|kde'
