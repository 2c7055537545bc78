# Two entry points for a fresh Debian machine: `make demo` and `make test`.
# Each installs the Debian packages it needs (as root, through apt-get) and then builds.

# What `make demo` needs: the compiler and build tools, Qt (with the German texts of its own
# dialogs and its Wayland platform), libjpeg, ALSA, the fonts the windows are laid out with,
# and the C compilers of mingw-w64 for the Windows programs the setup brings along (the one
# that holds FELMOR's names under Wine, for 64-bit and for 32-bit prefixes). `make
# test-frisch` proves the list complete.
DEMO_PKGS := cmake ninja-build g++ pkg-config qt6-base-dev qt6-translations-l10n qt6-wayland \
        libxcb1-dev libjpeg62-turbo-dev libasound2-dev fonts-liberation fonts-dejavu-core \
        gcc-mingw-w64-x86-64-posix gcc-mingw-w64-i686-posix
# And what the tests, the benchmarks and the checks of `make test` need besides: display
# servers for the X11 and the Wayland run (xvfb, weston), the desktop session of the tests
# that run as an ordinary user (openbox, the session bus, xprop) and what a person uses there
# (a desktop's launcher and the check of its entries), the accessibility bus with the screen
# reader's library and keys typed through the X server (xdotool), the Windows build under
# Wine with the Qt kit built from Debian's sources (dpkg-dev for apt-get source, Debian's
# host Qt tools), the fuzzers, the package checks, the pristine Debian of `make test-frisch`,
# the check of the shell scripts.
PKGS := $(DEMO_PKGS) mmdebstrap \
        libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth weston openbox dbus x11-utils acl \
        at-spi2-core python3-pyatspi xdotool libglib2.0-bin desktop-file-utils \
        clang libclang-rt-14-dev clang-tidy dpkg-dev lintian devscripts poppler-utils \
        g++-mingw-w64-x86-64-posix googletest wine wine64 qt6-base-dev-tools shellcheck

# How many tests ctest runs at a time: two a core, since most of them wait (for the disk, for
# the processes they start) more than they compute (make test JOBS=N to choose). The fuzz
# targets, which only compute, one a core.
KERNE := $(shell nproc)
JOBS ?= $(shell expr 2 \* $(KERNE))

# The tests and checks run with a home of their own in the build folder, so that what Wine,
# Qt or a session bus keep in a home (menus, settings, bus addresses) never reaches the real
# one. Sub-makes inherit it.
TESTHEIM := $(CURDIR)/build/heim
test test-shell test-frisch test-wine32 test-windows test-asan test-tsan test-fuzz package: \
	export HOME = $(TESTHEIM)

.PHONY: testheim deps deps-demo demo test test-shell test-frisch test-wine32 test-windows test-asan test-tsan test-fuzz package tidy bench build-dev build-release

# Installs the missing ones of the Debian packages given.
installiere = missing=$$(for p in $(1); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  SUDO=; [ "$$(id -u)" = 0 ] || SUDO=sudo; \
	  $$SUDO apt-get update && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y $$missing; \
	fi

deps:
	@$(call installiere,$(PKGS))

deps-demo:
	@$(call installiere,$(DEMO_PKGS))

build-dev: deps
	cmake --preset dev
	cmake --build --preset dev

build-release: deps
	cmake --preset release
	cmake --build --preset release

testheim:
	@mkdir -p $(TESTHEIM)

test: testheim test-shell build-dev
	ctest --preset dev --parallel $(JOBS)
	$(MAKE) test-windows
	$(MAKE) package
	$(MAKE) test-wine32
	$(MAKE) test-asan
	$(MAKE) test-tsan
	$(MAKE) test-fuzz
	$(MAKE) test-frisch

# shellcheck on every shell script of the repository (scripts/shellcheck.sh).
test-shell: testheim deps
	scripts/shellcheck.sh

# The README's `make demo` in a pristine Debian 12 (mmdebstrap: the minimal system, make and
# git), from a clone of the committed state: so no package installed here can hide one missing
# from the demo's list. Needs root and the network to Debian's mirrors.
test-frisch: testheim deps
	scripts/frisches-debian.sh build/frisch

# FELMOR is a 32-bit Windows program: the guard in a prefix made for 32-bit programs and in a
# 64-bit one, under the 32-bit Wine (wine32, i386 multiarch), in a pristine Debian 12 that
# mmdebstrap makes with the package of `make package` (so this machine's package system gets
# no i386 architecture). Needs root and the network to Debian's mirrors.
test-wine32: testheim deps
	cmake --preset dev
	cmake --build --preset dev --target felmor_demo_medium felmor_attrappe felmor_attrappe32
	scripts/wine32-pruefen.sh $(firstword $(wildcard build/package/felmor-setup_*.deb)) build/dev build/wine32

# The Windows build (mingw-w64) with its Qt kit (scripts/qt-kit.sh: built once into
# build/kit from Debian's sources, about 12 minutes on 2 cores): the tests under Wine, the
# windows' tests among them, the Windows tools against the Linux ones of the dev build, and
# the whole setup against the Linux one, without its windows and with them. Wine needs no
# i386 architecture for 64-bit programs only.
test-windows: testheim deps
	scripts/qt-kit.sh build/kit
	cmake --preset dev
	cmake --build --preset dev --target felmor-text felmor-pack felmor-backup felmor-setup felmor_demo_medium
	cmake --preset windows
	cmake --build --preset windows
	scripts/test-windows.sh build/windows build/dev

# The Debian package: a release build of what it holds (no tests, no benchmarks) in
# build/package, cpack, the hardening of its Linux programs (hardening-check), and lintian,
# which fails on any error and on any of its hardening tags.
package: testheim deps
	cmake --preset package
	cmake --build --preset package
	rm -f build/package/felmor-setup_*.deb
	cd build/package && cpack
	scripts/haertung-pruefen.sh build/package/felmor-setup_*.deb
	@lintian --fail-on error --info build/package/felmor-setup_*.deb > build/package/lintian.txt; \
	  status=$$?; cat build/package/lintian.txt; \
	  if grep -q ' hardening-' build/package/lintian.txt; then \
	    echo "lintian: a program of the package is not hardened (see above)" >&2; exit 1; fi; \
	  exit $$status

# The core and format tests (no windows) once more under AddressSanitizer and
# UndefinedBehaviorSanitizer.
test-asan: testheim deps
	cmake --preset asan -DFELMOR_GUI=OFF
	cmake --build --preset asan
	cd build/asan && ctest --output-on-failure --parallel $(JOBS)

# The package extraction reads ahead on a thread of its own: its tests under ThreadSanitizer.
test-tsan: testheim deps
	cmake --preset tsan
	cmake --build --preset tsan --target paket_test
	build/tsan/tests/app/paket_test

# Every fuzz target (clang, libFuzzer) for a short time on its corpus, side by side; fails
# on any finding.
test-fuzz: testheim deps
	FELMOR_JOBS=$(KERNE) fuzz/run.sh

# clang-tidy with the checks of .clang-tidy on the program's folders and the tools.
TIDY_DIRS := platform runtime paket backup app table tools
tidy: build-dev
	run-clang-tidy -p build/dev -quiet -j2 $(addprefix $(CURDIR)/,$(addsuffix /,$(TIDY_DIRS)))

# The program, the tools and the demo medium only: no tests, no benchmarks.
demo: deps-demo
	cmake --preset release -DFELMOR_TESTS=OFF -DFELMOR_BENCH=OFF
	cmake --build --preset release
	scripts/demo.sh build/release

bench: build-release
	@if [ -x bench/run.sh ]; then bench/run.sh build/release; fi
