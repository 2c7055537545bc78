#!/usr/bin/env bash
# Makes the seed files of fuzz/corpus anew with our own tools (built in build/fuzz by
# fuzz/run.sh or by this script). Files of earlier findings (fund-*) in the corpus folders
# stay as they are.
#
#   fuzz/saat.sh
set -euo pipefail
cd "$(dirname "$0")/.."
quelle=$PWD
bau=$quelle/build/fuzz
korpus=$quelle/fuzz/corpus

if [ ! -f "$bau/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$bau" -G Ninja -DFELMOR_FUZZ=ON -DFELMOR_GUI=OFF \
    -DFELMOR_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" >/dev/null
fi
cmake --build "$bau" -j2 --target felmor-text felmor-pack felmor-backup felmor-fuzz-saat >/dev/null
text=$bau/tools/text/felmor-text
pack=$bau/tools/pack/felmor-pack
backup=$bau/tools/backup/felmor-backup

arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
mkdir -p "$korpus"/{textdb,paket,sicherung,listensatz,liste,umsetzung}

# Text database: the demo database, a small one with every kind, and one of six groups.
"$text" compile demo/texte.tsv "$korpus/textdb/demo" >/dev/null
printf '%s\n' $'E\t0\tFehler $$$ bei Null' $'F\t1\tFrage $$$ und $$$' $'H\t10\tHilfezeile' \
  $'I\t7\tNoch $$$ Tage' $'K\t1\tK' $'T\t27\tTitel' $'T\t0\tNummer null' \
  $'U\t65535\tFenstertitel' >"$arbeit/klein.tsv"
"$text" compile "$arbeit/klein.tsv" "$korpus/textdb/klein" >/dev/null
# (felmor-text refuses a source without K; the K record, the fifth, is cut out.)
{ head -c 376 "$korpus/textdb/klein"; tail -c +471 "$korpus/textdb/klein"; } \
  >"$korpus/textdb/sechs_gruppen"

# Installation package (index, then data file): the small text database and a short file;
# and one whose second file takes two blocks.
cp "$korpus/textdb/klein" "$arbeit/text.txt"
: >"$arbeit/leer"
printf '%s\n' $'\\ZARUZORI\\TDB\\text.txt\ttext.txt' \
  $'\\ZARUZORI\\LIESMICH.TXT\t'"$quelle/demo/programm/LIESMICH.TXT" \
  $'\\ZARUZORI\\LEER.DAT\tleer' >"$arbeit/klein.manifest"
printf '%s\n' $'\\ZARUZORI\\TDB\\text.txt\ttext.txt' \
  $'\\ZARUZORI\\BILDER\\logo.bmp\t'"$quelle/demo/programm/logo.bmp" >"$arbeit/zwei.manifest"
for p in klein zwei; do
  "$pack" pack "$arbeit/$p.manifest" "$arbeit/$p" >/dev/null
  cat "$arbeit/$p/f_elmoD.000" "$arbeit/$p/f_elmoD.dat" >"$korpus/paket/$p"
done
mv "$korpus/paket/zwei" "$korpus/paket/zwei_bloecke"
# The small package with entry NR renamed (the rest of the old name stays, unread): a name in
# the data folder, a short name of the backup folder, and a file named twice.
umbenannt() {  # NR NAME OUTPUT
  cp "$korpus/paket/klein" "$korpus/paket/$3"
  { printf '%b' "\\$(printf '%03o' "${#2}")"; printf '%s' "$2"; } |
    dd of="$korpus/paket/$3" bs=1 seek=$((1 + 63 * ($1 - 1))) conv=notrunc status=none
}
umbenannt 2 '\zaruzori\buch\stamm.dat' name-in-den-daten
umbenannt 2 '\WSICH-~1\MOR00001.001' name-kurzname
umbenannt 3 'zaruzori\liesmich.txt' ziel-doppelt

# Backup (header, then data volume): a data set of empty files (no blocks); the same with
# three records in KASSE.DAT (one whole block); the sample backup of the demo data set with
# its volume cut after 4096 bytes.
"$backup" demo-data "$arbeit/demo" >/dev/null
mkdir "$arbeit/leer_daten"
for f in "$arbeit"/demo/*; do : >"$arbeit/leer_daten/$(basename "$f")"; done
cp -r "$arbeit/leer_daten" "$arbeit/kasse"
head -c 168 "$arbeit/demo/KASSE.DAT" >"$arbeit/kasse/KASSE.DAT"
for d in leer_daten kasse demo; do
  "$backup" create "$arbeit/$d" "$arbeit/s_$d" --number 0 >/dev/null
done
cat "$arbeit/s_leer_daten/MOR00000.W01" "$arbeit/s_leer_daten/MOR00000.001" \
  >"$korpus/sicherung/leer"
cat "$arbeit/s_kasse/MOR00000.W01" "$arbeit/s_kasse/MOR00000.001" >"$korpus/sicherung/ein_block"
{ cat "$arbeit/s_demo/MOR00000.W01"; head -c 4096 "$arbeit/s_demo/MOR00000.001"; } \
  >"$korpus/sicherung/demo_kurz"

# List files; for the viewer's reading the same and one whose last record is cut short.
"$bau/fuzz/felmor-fuzz-saat" "$korpus/listensatz"
rm "$korpus/listensatz/spalten"
"$bau/fuzz/felmor-fuzz-saat" "$korpus/liste"
head -c 450 "$korpus/liste/drei_sicherungen" >"$korpus/liste/letzte_kurz"

# Master records: the demo data set's (version 3.6, plan counts 12 and 8), the same with
# another version, and cut short after the counts.
stamm=$arbeit/demo/STAMM.DAT
cp "$stamm" "$korpus/umsetzung/demo_36"
for v in 3.7:aktuell 3.5:zu_alt 3.8:neuer; do
  cp "$stamm" "$korpus/umsetzung/${v#*:}"
  printf '\003%s' "${v%%:*}" | dd of="$korpus/umsetzung/${v#*:}" bs=1 seek=108 conv=notrunc \
    status=none
done
head -c 200 "$stamm" >"$korpus/umsetzung/kurz"

ls -l "$korpus"/*
