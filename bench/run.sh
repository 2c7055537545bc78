#!/usr/bin/env bash
# The benchmark report of a release build: runs every benchmark once and prints one table of
# our time against the reference (cp of the same bytes followed by sync of the copies, as the
# extraction, the backup and the restore runs flush what they write; or a Qt program showing
# the same window), the ratio and its target with HELD or MISSED, and the peak memory. The measures that depend on the amount of
# data run at two sizes; the memory column then shows the peak at both and whether it grows.
# Takes a few minutes. The full output of each benchmark goes to BUILD_DIR/bench/report.log.
#
# Usage: bench/run.sh BUILD_DIR      (make bench builds build/release and calls this)
set -euo pipefail

build=${1:?usage: bench/run.sh BUILD_DIR}
b=$build/bench
for p in bench_entpacken bench_datensicher bench_texte bench_tabelle bench_start; do
    [ -x "$b/$p" ] || { echo "no $b/$p: configure with -DFELMOR_BENCH=ON (make bench)" >&2; exit 1; }
done

log=$b/report.log
ergebnisse=$(mktemp)
trap 'rm -f "$ergebnisse"' EXIT
: > "$log"

# Runs one benchmark; its result lines go to the table, everything to the log.
lauf() {
    echo "  $*" >&2
    echo "== $*" >> "$log"
    # Its output and its error output both append to the log.
    # shellcheck disable=SC2094
    if ! "$b/$1" "${@:2}" > >(tee -a "$log" | grep '^BENCH ' >> "$ergebnisse") 2>> "$log"; then
        echo "$1 failed; see $log" >&2
        exit 1
    fi
    wait  # for the process substitution
}

echo "Machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)" >&2
echo "Running the benchmarks (full output in $log):" >&2
lauf bench_entpacken 128 128
lauf bench_entpacken 1024 1024
lauf bench_datensicher 500000 5
lauf bench_datensicher 2000000 5
lauf bench_texte 2
lauf bench_tabelle --zeilen=10000 --benchmark_min_time=0.5 --benchmark_color=false
lauf bench_tabelle --zeilen=100000 --benchmark_min_time=0.5 --benchmark_color=false
lauf bench_start 15 "$b/wine"

awk '
function v(name, k, key) { return wert[name, k, key] }
function mb(kb) { return sprintf("%.1f MB", kb / 1024) }
# Whether the peak at the larger size stays within 1 MB and 10 % of the smaller one.
function flach(klein, gross) { return gross <= klein * 1.1 + 1024 ? "flat" : "GROWS" }
function ziel(ratio, grenze) { return ratio <= grenze ? "HELD" : "MISSED" }
function zeile(m, o, r, q, z, e, s) {
    printf "%-36s %12s %16s %7s %7s %-7s %s\n", m, o, r, q, z, e, s
}
# The memory column of a measure run at two sizes: the peak (growth) of run k, and at the
# second run whether it grew against the first.
function speicher(name, k, key, vorzeichen) {
    return vorzeichen mb(v(name, k, key)) \
        (k == 2 ? " (" flach(v(name, 1, key), v(name, 2, key)) ")" : "")
}
# One row of a run against cp of the same bytes (ref: "cp", or "cp+sync" where sync follows).
function gegen_cp(titel, name, k, zeit, verhaeltnis, zuwachs, grenze, ref) {
    zeile(titel, sprintf("%.3f s", v(name, k, zeit)), sprintf("%s %.3f s", ref, v(name, k, "cp_s")),
          sprintf("%.2fx", v(name, k, verhaeltnis)), grenze "x",
          ziel(v(name, k, verhaeltnis), grenze), speicher(name, k, zuwachs, "+"))
}
$1 == "BENCH" {
    n = ++anzahl[$2]
    for (i = 3; i <= NF; i++) { split($i, kv, "="); wert[$2, n, kv[1]] = kv[2] }
}
END {
    zeile("measure", "ours", "reference", "ratio", "target", "", "peak memory")
    zeile("-------", "----", "---------", "-----", "------", "", "-----------")
    for (k = 1; k <= 2; k++)
        gegen_cp(sprintf("extraction, 30 files, %d MB", v("entpacken", k, "mb")), "entpacken", k,
                 "ours_s", "ratio", "growth_kb", 1.3, "cp+sync")
    for (k = 1; k <= 2; k++)
        zeile(sprintf("extraction, one entry of %d MB", v("entpacken_gross", k, "mb")),
              "", "", "", "", "", speicher("entpacken_gross", k, "growth_kb", "+"))
    for (k = 1; k <= 2; k++)
        gegen_cp(sprintf("backup run, %.0f MB", v("datensicher", k, "mb")), "datensicher", k,
                 "backup_s", "backup_ratio", "backup_growth_kb", 1.7, "cp+sync")
    for (k = 1; k <= 2; k++)
        gegen_cp(sprintf("restore run, %.0f MB", v("datensicher", k, "mb")), "datensicher", k,
                 "restore_s", "restore_ratio", "restore_growth_kb", 1.7, "cp+sync")
    zeile(sprintf("text lookups (%d texts)", v("texte", 1, "texts")),
          sprintf("%.0f/s", v("texte", 1, "per_s")), "", "", "", "", mb(v("texte", 1, "peak_kb")))
    for (k = 1; k <= 2; k++) {
        zeile(sprintf("table of %d lines: open", v("tabelle", k, "lines")),
              sprintf("%.2f ms", v("tabelle", k, "open_ms")), "", "", "", "",
              speicher("tabelle", k, "peak_kb", ""))
        zeile(sprintf("table of %d lines: one screen", v("tabelle", k, "lines")),
              sprintf("%.2f ms", v("tabelle", k, "screen_ms")), "", "", "", "", "")
    }
    # Per line: the time to open the long table against the short one, and the memory the
    # lines in between take.
    je_zeile_1 = v("tabelle", 1, "open_ms") / v("tabelle", 1, "lines")
    je_zeile_2 = v("tabelle", 2, "open_ms") / v("tabelle", 2, "lines")
    bytes_je_zeile = (v("tabelle", 2, "peak_kb") - v("tabelle", 1, "peak_kb")) * 1024
    bytes_je_zeile /= v("tabelle", 2, "lines") - v("tabelle", 1, "lines")
    zeile(sprintf("table: open, per line at %d lines", v("tabelle", 2, "lines")),
          sprintf("%.2f us", je_zeile_2 * 1e3),
          sprintf("%d: %.2f us", v("tabelle", 1, "lines"), je_zeile_1 * 1e3),
          sprintf("%.2fx", je_zeile_2 / je_zeile_1), "2x", ziel(je_zeile_2 / je_zeile_1, 2),
          sprintf("%.0f bytes a line", bytes_je_zeile))
    zeile("start to main window shown",
          sprintf("%.1f ms", v("start", 1, "ours_ms")),
          sprintf("Qt %.1f ms", v("start", 1, "ref_ms")),
          sprintf("%.2fx", v("start", 1, "ratio")), "1.15x", ziel(v("start", 1, "ratio"), 1.15),
          mb(v("start", 1, "ours_peak_kb")) " (Qt " mb(v("start", 1, "ref_peak_kb")) ")")
    mehr = v("start", 1, "ours_peak_kb") - v("start", 1, "ref_peak_kb")
    zeile("  its peak memory against the Qt window", sprintf("%+.1f MB", mehr / 1024), "", "",
          "+4 MB", mehr <= 4096 ? "HELD" : "MISSED", "")
    zeile("  an empty Qt window, for comparison", "",
          sprintf("Qt %.1f ms", v("start", 1, "empty_ms")),
          sprintf("%.2fx", v("start", 1, "ours_ms") / v("start", 1, "empty_ms")), "", "",
          "(Qt " mb(v("start", 1, "empty_peak_kb")) ")")
    if (anzahl["start_wine"] > 0)
        zeile("  while a wineserver runs (asks Wine)",
              sprintf("%.1f ms", v("start_wine", 1, "ours_ms")),
              sprintf("%.1f ms", v("start", 1, "ours_ms")),
              sprintf("%.2fx", v("start_wine", 1, "ratio")), "", "",
              mb(v("start_wine", 1, "ours_peak_kb")))
}' "$ergebnisse"
