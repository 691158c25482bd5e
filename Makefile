# Junction: set-up, build, tests and benchmarks. `make run` and `make test` do everything on a
# fresh Debian 12 machine, installing what is missing from Debian's packages.

BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
GENERATOR ?= Ninja
JOBS ?= $(shell nproc)

PACKAGES := g++ cmake ninja-build make libgtest-dev libbenchmark-dev \
            qt6-base-dev qt6-qpa-plugins libgl-dev \
            fonts-ipafont-gothic fonts-ipafont-mincho fontconfig \
            xvfb xauth x11-utils

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps configure build test bench run clean format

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

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD_DIR)/bench/junction-bench-core

run: build
	@if [ -x $(BUILD_DIR)/junction ]; then $(BUILD_DIR)/junction; \
	else echo "The window program is not built yet; try $(BUILD_DIR)/junction-sweep --help"; fi

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
