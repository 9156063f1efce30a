# Entry points for a fresh Debian 12 machine (run as root, or with sudo available).
#   make run   installs what is missing, builds and starts Vorlake
#   make test  installs what is missing, builds and runs every test, then again under ASan+UBSan
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)
PACKAGES := build-essential cmake ninja-build qt6-base-dev libgl-dev libgtest-dev libgmock-dev \
	libbenchmark-dev clang fonts-ipafont-gothic xvfb xauth

.PHONY: deps build run run-viewer test test-default test-asan fuzz bench clean

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		$(SUDO) apt-get update && \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi

build: deps
	cmake --preset default -G Ninja
	cmake --build --preset default -j $(JOBS)

run: build
	./build/default/editor/Vorlake

run-viewer: build
	./build/default/viewer/Quindle

test: test-default test-asan

test-default: build
	ctest --preset default -j $(JOBS)

test-asan: deps
	cmake --preset asan -G Ninja
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

fuzz: deps
	cmake --preset fuzz -G Ninja
	cmake --build --preset fuzz -j $(JOBS)
	./fuzz/run_all.sh build/fuzz $${FUZZ_SECONDS:-600}

bench: build
	./bench/run_all.sh build/default

clean:
	rm -rf build
