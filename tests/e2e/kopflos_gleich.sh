#!/usr/bin/env bash
# The unattended setup through the windows' driver (felmor-setup --unattended) and without
# windows (felmor_setup_kopflos) on the same scenarios: protocol, error output, exit code and
# the tree left on drive C: must be the same, byte for byte (file contents).
# kopflos_gleich.sh FELMOR-SETUP FELMOR-SETUP-KOPFLOS DEMO-MEDIUM
set -uo pipefail
qt=$1 kopflos=$2 medium=$3
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM FELMOR_MEDIA_ROOTS
export XDG_RUNTIME_DIR=$arbeit/run
mkdir -m 700 "$XDG_RUNTIME_DIR"

# A damaged medium: the package's data cut short.
cp -r "$medium" "$arbeit/kaputt"
daten=$(ls "$arbeit/kaputt"/f_elmoD.dat)
truncate -s 1000 "$daten"

# laufwerke DIR MEDIUM: drive C: empty, D: the medium.
laufwerke() {
  mkdir -p "$1/drive_c"
  ln -s drive_c "$1/c:"
  ln -s "$2" "$1/d:"
}

# lauf SETUP DIR NAME START-FOLDER ARGS...: one run, its outputs in DIR/NAME.*
lauf() {
  local setup=$1 dir=$2 name=$3 start=$4
  shift 4
  (cd "$start" && FELMOR_DRIVES=$dir/drives timeout 300 "$setup" --unattended "$@" \
     >"$dir/$name.out" 2>"$dir/$name.err"; echo $? >"$dir/$name.rc")
  cp -a "$dir/drives/drive_c" "$dir/$name.baum"
}

# The scenarios, each on drives of its own unless it follows the one before.
szenarien() {
  local setup=$1 dir=$2
  mkdir -p "$dir"
  laufwerke "$dir/drives" "$medium"
  lauf "$setup" "$dir" erstinstallation "$medium"   # restore of the sample and conversion
  lauf "$setup" "$dir" zweiter_lauf "$medium"       # finds the installation
  rm -rf "$dir/drives"
  # Two backups on C: the restore asks in its table.
  laufwerke "$dir/drives" "$medium"
  mkdir "$dir/drives/drive_c/WSICH-FELMORD"
  for e in 001 W01; do
    cp "$medium/MOR00000.$e" "$dir/drives/drive_c/WSICH-FELMORD/MOR00001.$e"
    touch -d '2026-01-02 03:04:05' "$dir/drives/drive_c/WSICH-FELMORD/MOR00001.$e"
  done
  lauf "$setup" "$dir" tabelle "$medium"
  rm -rf "$dir/drives"
  laufwerke "$dir/drives" "$medium"
  lauf "$setup" "$dir" falsches_laufwerk "$medium" --drive Q
  rm -rf "$dir/drives"
  laufwerke "$dir/drives" "$arbeit/kaputt"
  lauf "$setup" "$dir" beschaedigtes_medium "$arbeit/kaputt"
  lauf "$setup" "$dir" kein_medium "$arbeit" --medium "$arbeit"
}

szenarien "$qt" "$arbeit/qt"
szenarien "$kopflos" "$arbeit/kopflos"

gleich=0 verschieden=0
for f in "$arbeit"/qt/*.rc; do
  name=$(basename "$f" .rc)
  ok=1
  for e in out err rc; do
    if ! cmp -s "$arbeit/qt/$name.$e" "$arbeit/kopflos/$name.$e"; then
      echo "$name.$e verschieden:"
      diff "$arbeit/qt/$name.$e" "$arbeit/kopflos/$name.$e" | head -20
      ok=0
    fi
  done
  if ! diff -r "$arbeit/qt/$name.baum" "$arbeit/kopflos/$name.baum"; then
    echo "$name: Baum auf C: verschieden"
    ok=0
  fi
  if [ "$ok" = 1 ]; then gleich=$((gleich + 1)); else verschieden=$((verschieden + 1)); fi
done
echo "$gleich Szenarien gleich, $verschieden verschieden"
[ "$verschieden" = 0 ]
