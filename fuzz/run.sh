#!/usr/bin/env bash
# Builds the fuzz targets with clang in build/fuzz and runs each for a short, bounded time on
# its corpus in fuzz/corpus/<name> (seeds and the inputs of earlier findings, which are all
# run first). Fails when a target finds anything: a crash, a sanitizer report, a broken
# property, a leak or a hang. New inputs the fuzzer finds go to a temporary folder, not into
# the repository.
#
#   fuzz/run.sh [SECONDS]    each target SECONDS long (default 20)
#
# Long runs by hand, one target after the other, for example:
#   nice build/fuzz/fuzz/fuzz_textdb -jobs=1 -max_total_time=600 WORK_DIR fuzz/corpus/textdb
set -euo pipefail
cd "$(dirname "$0")/.."
zeit=${1:-20}
bau=build/fuzz

CC=clang CXX=clang++ cmake -S . -B "$bau" -G Ninja -DFELMOR_FUZZ=ON -DFELMOR_GUI=OFF \
  -DFELMOR_TESTS=OFF -DFELMOR_HARDEN=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" >/dev/null
cmake --build "$bau" --target fuzz -j2

# The targets' drive folders and new inputs; in memory where the machine has it.
arbeit=$(mktemp -d /dev/shm/felmor-fuzz.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
export TMPDIR=$arbeit

fehler=0
while read -r name; do
  [ -n "$name" ] || continue
  korpus=fuzz/corpus/$name
  funde=$bau/fuzz/funde/$name
  if [ ! -d "$korpus" ]; then
    echo "fuzz_$name: no corpus in $korpus" >&2
    fehler=1
    continue
  fi
  mkdir -p "$arbeit/neu-$name" "$funde"
  log=$bau/fuzz/fuzz_$name.log
  if nice "$bau/fuzz/fuzz_$name" -max_total_time="$zeit" -runs=200000 -timeout=120 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$funde/" \
      "$arbeit/neu-$name" "$korpus" >"$log" 2>&1; then
    echo "fuzz_$name: $(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}') inputs, nothing found"
  else
    echo "fuzz_$name: FOUND A FAULT (log: $log)" >&2
    grep -E 'ERROR|property broken|SUMMARY|Test unit written' "$log" >&2 || tail -n 40 "$log" >&2
    echo "repeat with: $bau/fuzz/fuzz_$name $funde/<file>" >&2
    fehler=1
  fi
done <"$bau/fuzz/ziele.txt"
exit $fehler
