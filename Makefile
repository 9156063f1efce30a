# Entry points for a fresh Debian 12 machine (run as root, or with sudo available).
#   make run   installs what is missing, builds and starts Vorlake
#   make test  installs what is missing, builds and runs every test, then again under ASan+UBSan
#   make fuzz  builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS (600)
#   make fuzz-smoke  the same for 30 seconds each, as CI does
#   make package  the Debian package of the default build, checked by lintian and an install test
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)
PACKAGES := build-essential cmake ninja-build qt6-base-dev libgl-dev libgtest-dev libgmock-dev \
	libbenchmark-dev libpng-dev clang libclang-rt-14-dev fonts-ipafont-gothic xvfb xauth time \
	qt6-translations-l10n

.PHONY: deps build run run-viewer test test-default test-asan fuzz fuzz-build fuzz-smoke bench clean \
	package

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		$(SUDO) apt-get update && \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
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

# Only the fuzz targets and what they link are built here; the tests have their own builds.
fuzz-build: deps
	cmake --preset fuzz -G Ninja
	cmake --build --preset fuzz --target fuzz-targets -j $(JOBS)

fuzz: fuzz-build
	./fuzz/run_all.sh build/fuzz $${FUZZ_SECONDS:-600}

fuzz-smoke: fuzz-build
	./fuzz/run_all.sh build/fuzz $${FUZZ_SECONDS:-30}

# The export-all comparison needs Pillow from Debian; only the benchmarks want it.
bench: build
	@dpkg -s python3-pil >/dev/null 2>&1 || { $(SUDO) apt-get update && \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y python3-pil; }
	./bench/run_all.sh build/default

clean:
	rm -rf build

# Synthetic game files in build/samples/ for trying the programs without the game's own.
.PHONY: samples
samples: build
	mkdir -p build/samples
	./build/default/editor/vorlake-cli sample unit build/samples/UNIT.BIN
	./build/default/editor/vorlake-cli sample wldface build/samples/WLDFACE.BIN
	./build/default/editor/vorlake-cli sample evtface build/samples/EVTFACE.BIN
	./build/default/editor/vorlake-cli sample font build/samples/FONT.BIN
	./build/default/editor/vorlake-cli sample world build/samples/WORLD.BIN
	./build/default/editor/vorlake-cli sample boot build/samples/BOOT.BIN
	./build/default/viewer/quindle-cli sample battle build/samples/BATTLE.BIN
	./build/default/viewer/quindle-cli sample evtchr build/samples/EVTCHR.BIN

# The .deb of the default build. lintian must find no error and no warning but the ones kept on
# purpose, listed and explained in packaging/README.md. The install test unpacks the package into
# a scratch root and runs its command-line tools from there.
PACKAGE_TOOLS := lintian help2man desktop-file-utils
LINTIAN_KEPT := bogus-mail-host,bogus-mail-host-in-debian-changelog
package:
	$(MAKE) deps PACKAGES="$(PACKAGE_TOOLS)"
	$(MAKE) build
	desktop-file-validate packaging/vorlake.desktop packaging/quindle.desktop
	rm -f build/default/vorlake-quindle_*.deb
	cd build/default && cpack -G DEB
	lintian --fail-on error,warning --suppress-tags $(LINTIAN_KEPT) \
		build/default/vorlake-quindle_*.deb
	./packaging/debian/install_test.sh build/default/vorlake-quindle_*.deb
