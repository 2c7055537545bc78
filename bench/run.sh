#!/usr/bin/env bash
# The benchmark report of a release build: runs every benchmark once and prints one table of
# our time against the reference (cp of the same bytes followed by sync of the copies, as the
# extraction, the backup and the restore runs flush what they write; a Qt program showing
# the same window; or the same run in folders without foreign files), the ratio and its
# target with HELD or MISSED, and the peak memory. Each ratio is the median of rounds that
# take ours and the reference in turn; the spread column shows the lowest and the highest
# ratio of a round, so that one noisy round shows there and cannot flip the verdict. The
# measures that depend on the amount of data run at two or three sizes; the memory column
# then shows the peak at each and whether it grows.
# Takes several minutes. The full output of each benchmark goes to BUILD_DIR/bench/report.log.
#
# Usage: bench/run.sh BUILD_DIR      (make bench builds build/release and calls this)
set -euo pipefail

build=${1:?usage: bench/run.sh BUILD_DIR}
b=$build/bench
for p in bench_entpacken bench_datensicher bench_texte bench_tabelle bench_start bench_kopflos; do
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
lauf bench_entpacken 128 128 7
lauf bench_entpacken 1024 1024 5
lauf bench_datensicher 500000 7
lauf bench_datensicher 2000000 5
lauf bench_datensicher 10000000 3
lauf bench_texte 2
# A list holds at most 65,535 lines (its counter has 16 bits).
lauf bench_tabelle --zeilen=10000 --benchmark_min_time=0.5 --benchmark_color=false
lauf bench_tabelle --zeilen=65535 --benchmark_min_time=0.5 --benchmark_color=false
lauf bench_start 15 "$b/wine"
lauf bench_kopflos 5 10000 100000

awk '
function v(name, k, key) { return wert[name, k, key] }
function mb(kb) { return sprintf("%.1f MB", kb / 1024) }
# Whether the peak at the larger size stays within 1 MB and 10 % of the smaller one.
function flach(klein, gross) { return gross <= klein * 1.1 + 1024 ? "flat" : "GROWS" }
function ziel(ratio, grenze) { return ratio <= grenze ? "HELD" : "MISSED" }
function zeile(m, o, r, q, sp, z, e, s) {
    printf "%-40s %11s %21s %7s %12s %6s %-6s %s\n", m, o, r, q, sp, z, e, s
}
# The ratio of a measure taken in pairs: its median, and its spread over the rounds.
function faktor(name, k, vorsilbe) { return sprintf("%.2fx", v(name, k, vorsilbe "ratio")) }
function streuung(name, k, vorsilbe) {
    return sprintf("%.2f-%.2f", v(name, k, vorsilbe "ratio_lo"), v(name, k, vorsilbe "ratio_hi"))
}
function zeit(s) { return s < 1 ? sprintf("%.1f ms", s * 1e3) : sprintf("%.3f s", s) }
function mikro(us) { return us < 1000 ? sprintf("%.2f us", us) : zeit(us / 1e6) }
# The memory column of a measure run at several sizes: the peak (growth) of run k, and from
# the second run on whether it grew against the first.
function speicher(name, k, key, vorzeichen) {
    return vorzeichen mb(v(name, k, key)) \
        (k >= 2 ? " (" flach(v(name, 1, key), v(name, k, key)) ")" : "")
}
# One row of a run against cp of the same bytes (ref: "cp+sync", as sync follows).
function gegen_cp(titel, name, k, vorsilbe, zuwachs, grenze) {
    zeile(titel, zeit(v(name, k, vorsilbe "s")), "cp+sync " zeit(v(name, k, "cp_s")),
          faktor(name, k, vorsilbe), streuung(name, k, vorsilbe), grenze "x",
          ziel(v(name, k, vorsilbe "ratio"), grenze), speicher(name, k, zuwachs, "+"))
}
$1 == "BENCH" {
    n = ++anzahl[$2]
    for (i = 3; i <= NF; i++) { split($i, kv, "="); wert[$2, n, kv[1]] = kv[2] }
}
END {
    zeile("measure", "ours", "reference", "ratio", "spread", "target", "", "peak memory")
    zeile("-------", "----", "---------", "-----", "------", "------", "", "-----------")
    for (k = 1; k <= anzahl["entpacken"]; k++)
        gegen_cp(sprintf("extraction, 30 files, %d MB", v("entpacken", k, "mb")), "entpacken", k,
                 "ours_", "growth_kb", 1.3)
    for (k = 1; k <= anzahl["entpacken_gross"]; k++)
        zeile(sprintf("extraction, one entry of %d MB", v("entpacken_gross", k, "mb")),
              "", "", "", "", "", "", speicher("entpacken_gross", k, "growth_kb", "+"))
    for (k = 1; k <= anzahl["datensicher"]; k++)
        gegen_cp(sprintf("backup run, %.0f MB", v("datensicher", k, "mb")), "datensicher", k,
                 "backup_", "backup_growth_kb", 1.7)
    for (k = 1; k <= anzahl["datensicher"]; k++)
        gegen_cp(sprintf("restore run, %.0f MB", v("datensicher", k, "mb")), "datensicher", k,
                 "restore_", "restore_growth_kb", 1.3)
    zeile(sprintf("text lookups (%d texts)", v("texte", 1, "texts")),
          sprintf("%.0f/s", v("texte", 1, "per_s")), "", "", "", "", "", mb(v("texte", 1, "peak_kb")))
    for (k = 1; k <= 2; k++) {
        zeile(sprintf("table of %d lines: open", v("tabelle", k, "lines")),
              sprintf("%.2f ms", v("tabelle", k, "open_ms")), "", "", "", "", "",
              speicher("tabelle", k, "peak_kb", ""))
        zeile(sprintf("table of %d lines: one screen", v("tabelle", k, "lines")),
              sprintf("%.2f ms", v("tabelle", k, "screen_ms")), "", "", "", "", "", "")
    }
    # Per line: what each line from the short table to the long one adds to the time to open
    # and to the memory; and the time a line of the long table against one of the short.
    zeilen = v("tabelle", 2, "lines") - v("tabelle", 1, "lines")
    je_zeile = (v("tabelle", 2, "open_ms") - v("tabelle", 1, "open_ms")) / zeilen
    je_zeile_1 = v("tabelle", 1, "open_ms") / v("tabelle", 1, "lines")
    je_zeile_2 = v("tabelle", 2, "open_ms") / v("tabelle", 2, "lines")
    bytes_je_zeile = (v("tabelle", 2, "peak_kb") - v("tabelle", 1, "peak_kb")) * 1024 / zeilen
    zeile(sprintf("table: open, each line of %d to %d", v("tabelle", 1, "lines"), v("tabelle", 2, "lines")),
          sprintf("%.2f us", je_zeile * 1e3), "", "", "", "", "",
          sprintf("%.0f bytes a line", bytes_je_zeile))
    zeile(sprintf("table: open, a line at %d lines", v("tabelle", 2, "lines")),
          sprintf("%.2f us", je_zeile_2 * 1e3),
          sprintf("%d: %.2f us", v("tabelle", 1, "lines"), je_zeile_1 * 1e3),
          sprintf("%.2fx", je_zeile_2 / je_zeile_1), "", "2x", ziel(je_zeile_2 / je_zeile_1, 2), "")
    zeile("start to main window shown", zeit(v("start", 1, "s")), "Qt " zeit(v("start", 1, "ref_s")),
          faktor("start", 1, ""), streuung("start", 1, ""), "1.15x", ziel(v("start", 1, "ratio"), 1.15),
          mb(v("start", 1, "peak_kb")) " (Qt " mb(v("start", 1, "ref_peak_kb")) ")")
    mehr = v("start", 1, "peak_kb") - v("start", 1, "ref_peak_kb")
    zeile("  its peak memory against the Qt window", sprintf("%+.1f MB", mehr / 1024), "", "", "",
          "+4 MB", mehr <= 4096 ? "HELD" : "MISSED", "")
    zeile("  an empty Qt window, for comparison", "", "Qt " zeit(v("start", 1, "empty_ref_s")),
          faktor("start", 1, "empty_"), streuung("start", 1, "empty_"), "", "",
          "(Qt " mb(v("start", 1, "empty_peak_kb")) ")")
    if (anzahl["start_wine"] > 0)
        zeile("  while a wineserver runs (asks Wine)", zeit(v("start_wine", 1, "s")),
              zeit(v("start_wine", 1, "ref_s")), faktor("start_wine", 1, ""),
              streuung("start_wine", 1, ""), "", "", mb(v("start_wine", 1, "peak_kb")))
    zeile("unattended first installation", zeit(v("kopflos", 1, "s")),
          "cp -r+sync " zeit(v("kopflos", 1, "cp_s")), faktor("kopflos", 1, ""),
          streuung("kopflos", 1, ""), "", "", "")
    for (k = 1; k <= anzahl["suche"]; k++)
        zeile(sprintf("a name looked up, %d foreign files", v("suche", k, "files")),
              mikro(v("suche", k, "lookup_us")), "", "", "", "", "", "")
    # One listing of a folder with that many foreign files against readdir alone over it.
    for (k = 2; k <= anzahl["suche"]; k++)
        zeile(sprintf("  one listing of %d foreign files", v("suche", k, "files")),
              zeit(v("suche", k, "list_s")), "readdir " zeit(v("suche", k, "readdir_s")),
              faktor("suche", k, "list_"), streuung("suche", k, "list_"), "", "", "")
    # The runs with foreign files against the same run in empty folders (the first size).
    for (k = 2; k <= anzahl["suche"]; k++) {
        zeile(sprintf("first installation, %d foreign files", v("suche", k, "files")),
              zeit(v("suche", k, "first_s")), "empty " zeit(v("suche", k, "first_empty_s")),
              faktor("suche", k, "first_"), streuung("suche", k, "first_"), "1.5x",
              ziel(v("suche", k, "first_ratio"), 1.5), "")
        zeile(sprintf("update over 3.6, %d foreign files", v("suche", k, "files")),
              zeit(v("suche", k, "update_s")), "empty " zeit(v("suche", k, "update_empty_s")),
              faktor("suche", k, "update_"), streuung("suche", k, "update_"), "1.5x",
              ziel(v("suche", k, "update_ratio"), 1.5), "")
    }
}' "$ergebnisse"
