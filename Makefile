# Junction: set-up, build, tests and benchmarks. `make run` and `make test` do everything on a
# fresh Debian 12 machine, installing what is missing from Debian's packages.

BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
GENERATOR ?= Ninja
JOBS ?= $(shell nproc)

PACKAGES := g++ cmake ninja-build make ccache libgtest-dev libbenchmark-dev \
            qt6-base-dev qt6-svg-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev \
            fonts-ipafont-gothic fonts-ipafont-mincho fonts-dejavu-core fontconfig \
            xvfb xauth libx11-dev libxcb1-dev help2man librsvg2-bin \
            python3-dev pybind11-dev python3-numpy python3-pytest python3-pandas

# The compiler cache is shared by every build folder and checkout of this tree: paths below the
# checkout's parent are hashed relative to it, and the build folder is left out of the hash.
export CCACHE_BASEDIR ?= $(abspath $(CURDIR)/..)
export CCACHE_NOHASHDIR ?= 1

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Hardening: the core under libFuzzer (clang) and every test under ASan + UBSan (g++, whose
# sanitizer run-times come with it; named here all the same). Neither is needed by `make test`.
FUZZ_DIR ?= build-fuzz
FUZZ_OUT ?= fuzz-out
FUZZ_SECONDS ?= 20
FUZZ_FLAGS ?=
FUZZ_PACKAGES := clang-14 libclang-rt-14-dev cmake ninja-build make
SANITIZE_PACKAGES := libasan8 libubsan1
# Leaks, stack use after return and initialisation order too; stop at the first finding.
SANITIZE_ENV := ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:halt_on_error=1 \
                UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
                LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0

.PHONY: all deps configure build test bench run clean format lint
.PHONY: fuzz fuzz-build fuzz-deps test-sanitize sanitize-deps
.PHONY: package test-package screenshot

# The Debian packages, built with Debian's build flags in a folder of its own; CPack computes
# their dependencies with dpkg-shlibdeps (dpkg-dev) on what `file` finds to be binaries.
PACKAGE_DIR ?= build-package
PACKAGE_PACKAGES := dpkg-dev file
# Checking the package as installed, and making the README's screenshot.
TEST_PACKAGE_PACKAGES := lintian desktop-file-utils appstream man-db bash-completion xvfb xauth
SCREENSHOT_PACKAGES := xvfb xauth xdotool imagemagick

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' "$$p" 2>/dev/null | grep -q '^install ok installed$$' \
	    || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing Debian packages:$$missing"; \
	  $(SUDO) apt-get update && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi

$(BUILD_DIR)/build.ninja: CMakeLists.txt
	cmake -S . -B $(BUILD_DIR) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build lint
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Every C++ file as clang-format (Debian's) writes it, and every Python file past pyflakes.
LINT_PACKAGES := clang-format python3-pyflakes git
SOURCES_CXX = $$(git ls-files '*.cpp' '*.h')
SOURCES_PY = $$(git ls-files '*.py')

lint:
	@$(MAKE) --no-print-directory deps PACKAGES="$(LINT_PACKAGES)"
	clang-format --dry-run --Werror $(SOURCES_CXX)
	pyflakes3 $(SOURCES_PY)

# The command-line programs are measured against numpy and matplotlib scripts, which only the
# benchmarks need.
BENCH_PACKAGES := python3-numpy python3-pandas python3-matplotlib time

bench: build
	@$(MAKE) --no-print-directory deps PACKAGES="$(BENCH_PACKAGES)"
	cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks
	$(BUILD_DIR)/bench/core/junction-bench-core
	$(BUILD_DIR)/bench/chart/junction-bench-chart
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bench/ui/junction-bench-ui
	bench/cli/sweep_plot_bench.sh 7 $(BUILD_DIR)
	bench/cli/analyze_bench.sh 1000000 $(BUILD_DIR) 3
	bench/cli/automatic_range_bench.sh 10000000 $(BUILD_DIR) 1
	bench/cli/batch_bench.sh 10000 1000 $(BUILD_DIR) 3
	/usr/bin/python3 bench/python/analyze_file_bench.py 1000000 $(BUILD_DIR) 7
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bench/analysis_window/junction-bench-window
	bench/analysis_window/window_open_bench.sh 1000000 $(BUILD_DIR) 5
	bench/analysis_window/window_keys_bench.sh 10000000 $(BUILD_DIR) 7

run: build
	$(BUILD_DIR)/junction

# The first corpus folder collects what the run finds (fuzz-out/, not kept); the seeds in
# fuzz/corpus/ are only read. A broken property leaves its input in fuzz-out/<target>/.
define run-fuzz-target
	@mkdir -p $(FUZZ_OUT)/$(1)/corpus
	$(FUZZ_DIR)/$(1)_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	  -max_len=$(2) $(3) -artifact_prefix=$(FUZZ_OUT)/$(1)/ $(FUZZ_FLAGS) \
	  $(FUZZ_OUT)/$(1)/corpus fuzz/corpus/$(1)
endef

fuzz-deps:
	@$(MAKE) --no-print-directory deps PACKAGES="$(FUZZ_PACKAGES)"

$(FUZZ_DIR)/build.ninja: fuzz/CMakeLists.txt
	cmake -S fuzz -B $(FUZZ_DIR) -G $(GENERATOR) -DCMAKE_CXX_COMPILER=clang++-14

fuzz-build: fuzz-deps $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR) -j $(JOBS)

# Each target for FUZZ_SECONDS (make fuzz FUZZ_SECONDS=600 for a long run).
fuzz: fuzz-build
	$(call run-fuzz-target,number_parsing,8192,-dict=fuzz/number.dict)
	$(call run-fuzz-target,number_text,9,)
	$(call run-fuzz-target,sweep,512,-dict=fuzz/number.dict)
	$(call run-fuzz-target,analysis,4096,-dict=fuzz/analysis.dict)
	$(call run-fuzz-target,analysis_threads,4096,-dict=fuzz/analysis.dict)

sanitize-deps: deps
	@$(MAKE) --no-print-directory deps PACKAGES="$(SANITIZE_PACKAGES)"

$(SANITIZE_DIR)/build.ninja: CMakeLists.txt
	cmake -S . -B $(SANITIZE_DIR) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DJUNCTION_SANITIZE=ON -DJUNCTION_BENCH=OFF

# The whole CTest suite, built and run with ASan + UBSan. The build runs the test programs too
# (test discovery), so it gets the same settings.
test-sanitize: sanitize-deps $(SANITIZE_DIR)/build.ninja
	env $(SANITIZE_ENV) cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && env $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

package: deps
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGE_PACKAGES)"
	tools/make_package.sh $(PACKAGE_DIR) $(JOBS)

# Installs the packages on this machine and removes them again (root, or sudo).
test-package: package configure
	@$(MAKE) --no-print-directory deps PACKAGES="$(TEST_PACKAGE_PACKAGES)"
	cmake --build $(BUILD_DIR) --target close_window
	tools/test_package.sh $(PACKAGE_DIR)/junction_*.deb $(PACKAGE_DIR)/python3-junction_*.deb \
	  $(BUILD_DIR)/tests/app/close_window

# The window after the worked example, for the README and the AppStream metadata.
screenshot: build
	@$(MAKE) --no-print-directory deps PACKAGES="$(SCREENSHOT_PACKAGES)"
	tools/make_screenshot.sh $(BUILD_DIR)/junction docs/screenshot.png

format:
	clang-format -i $(SOURCES_CXX)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(PACKAGE_DIR)
