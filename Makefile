# Entry points for a fresh Debian 12 machine (run as root, or with sudo available).
#   make run   installs what is missing, builds and starts Vorlake
#   make test  installs what is missing, builds and runs every test, then again under ASan+UBSan
#   make fuzz  builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS (600)
#   make fuzz-smoke  the same for 30 seconds each, as CI does
#   make package  the Debian package of the default build, checked by lintian and an install test
#   make test-windows  cross-builds the libraries and command-line tools for Windows and runs
#              their tests under Wine
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)
PACKAGES := build-essential cmake ninja-build qt6-base-dev libgl-dev libgtest-dev libgmock-dev \
	libbenchmark-dev libpng-dev clang libclang-rt-14-dev fonts-ipafont-gothic xvfb xauth time \
	qt6-translations-l10n
# make test-windows: the MinGW-w64 cross compiler and zlib, Wine to run what it builds,
# GoogleTest's sources to build for Windows, and dpkg-source to unpack libpng's source package.
WINDOWS_PACKAGES := cmake ninja-build g++-mingw-w64-x86-64-posix mingw-w64 libz-mingw-w64-dev \
	wine64 googletest dpkg-dev

.PHONY: deps deps-windows build run run-viewer test test-default test-asan test-windows fuzz \
	fuzz-build fuzz-smoke bench clean package

# Installs the packages of the list given that are not installed yet.
define install-missing
	@missing=$$(for p in $(1); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		$(SUDO) apt-get update && \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	fi
endef

deps:
	$(call install-missing,$(PACKAGES))

deps-windows:
	$(call install-missing,$(WINDOWS_PACKAGES))
	@apt-cache showsrc libpng1.6 2>/dev/null | grep -q '^Package:' || \
		$(SUDO) ./cmake/add-debian-source-lines.sh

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

# The libraries, both command-line tools and their tests cross-built for Windows, then run under
# Wine in a prefix of its own (build/windows-cli/wine) without a display. Creating the prefix
# (wineboot) is timed on its own: it is most of the first run.
WINE_ENV := env -u DISPLAY WINEPREFIX=$(CURDIR)/build/windows-cli/wine WINEDEBUG=-all \
	WINEDLLOVERRIDES=mscoree,mshtml=

# libpng for Windows is built from Debian's source package, unpacked where the preset looks.
WINDOWS_PNG_SOURCE := build/debian-sources/libpng1.6

$(WINDOWS_PNG_SOURCE)/CMakeLists.txt: | deps-windows
	rm -rf $(WINDOWS_PNG_SOURCE)
	mkdir -p $(dir $(WINDOWS_PNG_SOURCE))
	./cmake/unpack-debian-source.sh libpng1.6 $(WINDOWS_PNG_SOURCE)

# A compiler launcher given for C++ (CMAKE_CXX_COMPILER_LAUNCHER=ccache) serves libpng's C too.
ifdef CMAKE_CXX_COMPILER_LAUNCHER
test-windows: export CMAKE_C_COMPILER_LAUNCHER ?= $(CMAKE_CXX_COMPILER_LAUNCHER)
endif

test-windows: deps-windows $(WINDOWS_PNG_SOURCE)/CMakeLists.txt
	cmake --preset windows-cli -G Ninja
	cmake --build --preset windows-cli -j $(JOBS)
	@start=$$(date +%s); $(WINE_ENV) /usr/lib/wine/wine64 wineboot --init; \
	echo "Wine prefix ready in $$(( $$(date +%s) - start )) s"
	$(WINE_ENV) ctest --preset windows-cli -j $(JOBS)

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
