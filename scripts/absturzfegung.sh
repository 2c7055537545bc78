#!/usr/bin/env bash
# The full crash and power-loss sweeps: each swept job (a first installation with restore and
# conversion, an update over 3.6 data, a backup run, a restore) ends dead at every one of its
# file operations in turn and is then run again to its end on what it left. The crash sweep
# leaves what the kernel has taken, as a killed process does; the power-loss sweep leaves the
# disks as a power loss there would (every write since a file's last flush lost, every name
# made, renamed or deleted since its folder's last flush undone; tests/sweep/stromausfall.h).
# The test run of the build (ctest) takes a sample of the operations that changes from day to
# day ($FELMOR_CRASH_VERSATZ repeats one). Argument: the build folder (default build/dev),
# built with its tests.
set -euo pipefail

build=${1:-build/dev}
exec env FELMOR_SWEEP_VOLL=1 QT_QPA_PLATFORM=offscreen "$build/tests/sweep/test_sweep" \
    --gtest_filter='Absturz.*:Stromausfall.*'
