#!/usr/bin/env bash
# The full crash sweep: each swept job (a first installation with restore and conversion, a
# backup run, ...) ends dead at every one of its file operations in turn and is then run
# again to its end on what it left. The test run of the build (ctest) takes a sample of the
# operations that changes from day to day ($FELMOR_CRASH_VERSATZ repeats one). Argument: the
# build folder (default build/dev), built with its tests.
#
# A dead stop loses nothing the kernel has already taken: this is a process crash, not a
# power loss. That the writes are on the disk before a run reports success is the platform
# layer's flushes, which this sweep does not test.
set -euo pipefail

build=${1:-build/dev}
exec env FELMOR_SWEEP_VOLL=1 QT_QPA_PLATFORM=offscreen "$build/tests/sweep/test_sweep" \
    --gtest_filter='Absturz.*'
