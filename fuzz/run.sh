#!/usr/bin/env bash
# Builds the fuzz targets with clang in build/fuzz and runs each for a short, bounded time on
# its corpus in fuzz/corpus/<name> (seeds and the inputs of earlier findings, which are all
# run first). Fails when a target finds anything: a crash, a sanitizer report, a broken
# property, a leak or a hang. New inputs the fuzzer finds go to a temporary folder, not into
# the repository. The targets run side by side, as many at a time as the machine has cores
# ($FELMOR_JOBS to choose): each has a core of its own for its time, as one after the other.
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

# fuzze NAME: one target on its corpus; its report on standard output, and on standard error
# what it found. False when it found anything.
fuzze() {
  local name=$1 korpus=fuzz/corpus/$1 funde=$bau/fuzz/funde/$1 log=$bau/fuzz/fuzz_$1.log
  if [ ! -d "$korpus" ]; then
    echo "fuzz_$name: no corpus in $korpus" >&2
    return 1
  fi
  mkdir -p "$arbeit/neu-$name" "$funde"
  if nice "$bau/fuzz/fuzz_$name" -max_total_time="$zeit" -runs=200000 -timeout=120 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$funde/" \
      "$arbeit/neu-$name" "$korpus" >"$log" 2>&1; then
    echo "fuzz_$name: $(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}') inputs, nothing found"
  else
    echo "fuzz_$name: FOUND A FAULT (log: $log)" >&2
    grep -E 'ERROR|property broken|SUMMARY|Test unit written' "$log" >&2 || tail -n 40 "$log" >&2
    echo "repeat with: $bau/fuzz/fuzz_$name $funde/<file>" >&2
    return 1
  fi
}

# Side by side; each target's report in the order of the list once all have ended.
gleichzeitig=${FELMOR_JOBS:-$(nproc)}
namen=()
while read -r name; do
  [ -n "$name" ] || continue
  namen+=("$name")
  while [ "$(jobs -rp | wc -l)" -ge "$gleichzeitig" ]; do wait -n || true; done
  { fuzze "$name" || touch "$arbeit/$name.fund"; } >"$arbeit/$name.bericht" 2>&1 &
done <"$bau/fuzz/ziele.txt"
wait
fehler=0
for name in "${namen[@]}"; do
  if [ -e "$arbeit/$name.fund" ]; then
    cat "$arbeit/$name.bericht" >&2
    fehler=1
  else
    cat "$arbeit/$name.bericht"
  fi
done
exit $fehler
