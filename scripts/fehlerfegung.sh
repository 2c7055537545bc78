#!/usr/bin/env bash
# The full fault sweep: every file operation of each swept run fails once with each of the
# codes 5, 21, 112 and 162. The test run of the build (ctest) fails every operation with one
# of them, the code rotating with the operation. Argument: the build folder (default
# build/dev), built with its tests.
set -euo pipefail

build=${1:-build/dev}
exec env FELMOR_SWEEP_VOLL=1 QT_QPA_PLATFORM=offscreen "$build/tests/sweep/test_sweep" \
    --gtest_filter='Fehlerfegung.*'
