# The scenarios of the whole unattended setup, for comparing two ways of running it (sourced
# by tests/e2e/kopflos_gleich.sh and scripts/setup-gleich.sh). Each way is a set of shell
# functions named PREFIX_...:
#   PREFIX_laufwerke MEDIUM    drive C: empty (of what the setup writes), drive D: the medium
#   PREFIX_c                   prints the host folder of drive C:
#   PREFIX_ordner              prints C:\ZARUZORI as the program names it in the last line of
#                              an installation (its host folder, or itself on Windows)
#   PREFIX_baum DEST           copies what the setup wrote on C: to the new folder DEST
#   PREFIX_lauf ARGS...        one run of felmor-setup --unattended ARGS, started in the
#                              medium's folder: its standard output to $aus, its error output
#                              to $fehler, its exit code to $code
#   PREFIX_halte_felmor        holds FELMOR's mutex as the application would (until ...lass_felmor)
#   PREFIX_lass_felmor
# szenarien PREFIX MEDIUM DAMAGED-MEDIUM OUT writes, for every scenario NAME, OUT/NAME.out,
# .err, .rc and the tree of drive C: after it, OUT/NAME.baum.
#
# The Linux way is here: linux_setup names the program, sz_arbeit a folder for its drives
# and its run-time folder ($XDG_RUNTIME_DIR).

linux_laufwerke() {
  rm -rf "$sz_arbeit/drives"
  mkdir -p "$sz_arbeit/drives/drive_c"
  ln -s drive_c "$sz_arbeit/drives/c:"
  ln -s "$1" "$sz_arbeit/drives/d:"
  linux_medium=$1
}
linux_c() { echo "$sz_arbeit/drives/drive_c"; }
linux_ordner() { echo "$sz_arbeit/drives/drive_c/ZARUZORI"; }
linux_baum() { cp -r "$sz_arbeit/drives/drive_c" "$1"; }
linux_lauf() {
  # No Wine prefix: the guard looks for FELMOR in the lock files alone.
  (cd "$linux_medium" && env -u WINEPREFIX FELMOR_DRIVES="$sz_arbeit/drives" \
     XDG_RUNTIME_DIR="$sz_arbeit/run" HOME="$sz_arbeit" \
     timeout 300 "$linux_setup" --unattended "$@" >"$aus" 2>"$fehler"; echo $? >"$code")
}
# FELMOR's mutex, as the guard finds it: the lock on its file, held by a process of its own
# (the shell that takes it becomes the sleep that holds it, and lets go when killed).
linux_halte_felmor() {
  local ordner=$sz_arbeit/run/felmor-mutex-$(id -u)
  mkdir -p -m 700 "$ordner"
  (exec 8>"$ordner/FELMOR.EXE" && flock -n 8 && exec sleep 600) </dev/null >/dev/null 2>&1 &
  linux_halter=$!
  sleep 0.5
}
linux_lass_felmor() {
  kill "$linux_halter" 2>/dev/null
  wait "$linux_halter" 2>/dev/null
}

# A copy of the medium with its package's data cut short, in the new folder DEST.
sz_kaputtes_medium() {
  cp -r "$1" "$2"
  truncate -s 1000 "$2/f_elmoD.dat"
}

# sz_lauf PREFIX OUT NAME ARGS...
sz_lauf() {
  local p=$1 out=$2 name=$3
  shift 3
  aus=$out/$name.out fehler=$out/$name.err code=$out/$name.rc
  "${p}_lauf" "$@"
  # The last line of an installation names its folder as its system does; where it names
  # the right one, the line reads the same for the comparison.
  if [ "$(tail -n 1 "$aus")" = "Installationsordner: $("${p}_ordner")" ]; then
    sed -i '$s/.*/Installationsordner: (der Ordner von C:\\ZARUZORI)/' "$aus"
  fi
  rm -rf "$out/$name.baum"
  "${p}_baum" "$out/$name.baum"
}

# sz_alte_version C-FOLDER: the installed data of version 3.6, the old program.
sz_alte_version() {
  printf '\0033.6' | dd of="$1/ZARUZORI/BUCH/STAMM.DAT" bs=1 seek=108 conv=notrunc status=none
  printf 'die alte Version' >"$1/ZARUZORI/FELMOR.EXE"
}

szenarien() {
  local p=$1 medium=$2 kaputt=$3 out=$4 c
  mkdir -p "$out"

  # A first installation: the sample backup restored, then converted. A second run finds
  # the installation.
  "${p}_laufwerke" "$medium"
  sz_lauf "$p" "$out" erstinstallation --drive C
  sz_lauf "$p" "$out" zweiter_lauf --drive C

  # FELMOR removed: the program goes, the data, the backup and ss.dat stay; a setup after it
  # restores nothing and finds the data.
  sz_lauf "$p" "$out" deinstallation --uninstall
  sz_lauf "$p" "$out" nach_deinstallation --drive C

  # An update over data of version 3.6: saved as backup 1, then converted.
  c=$("${p}_c")
  sz_alte_version "$c"
  sz_lauf "$p" "$out" update_ueber_3.6

  # An update over 3.6 data that lack a file the backup needs: the question is answered
  # Nein, the installation is cancelled, nothing changes.
  sz_alte_version "$c"
  rm "$c/ZARUZORI/BUCH/RECH.DAT"
  sz_lauf "$p" "$out" abgebrochene_frage --drive C

  # Two backups on C:: the restore asks in its table.
  "${p}_laufwerke" "$medium"
  c=$("${p}_c")
  mkdir "$c/WSICH-FELMORD"
  for e in 001 W01; do
    cp "$medium/MOR00000.$e" "$c/WSICH-FELMORD/MOR00001.$e"
    touch -d '2026-01-02 03:04:05' "$c/WSICH-FELMORD/MOR00001.$e"
  done
  sz_lauf "$p" "$out" tabelle

  # A file error that leaves no way on: a folder holds the name of the list of backups.
  "${p}_laufwerke" "$medium"
  mkdir -p "$("${p}_c")/ZARUZORI/bbb1"
  sz_lauf "$p" "$out" schwerer_fehler --drive C

  # A drive letter that names no drive.
  "${p}_laufwerke" "$medium"
  sz_lauf "$p" "$out" falsches_laufwerk --drive Q

  # A damaged package.
  "${p}_laufwerke" "$kaputt"
  sz_lauf "$p" "$out" beschaedigtes_medium

  # FELMOR runs: the setup stops before it changes anything.
  "${p}_laufwerke" "$medium"
  "${p}_halte_felmor"
  sz_lauf "$p" "$out" felmor_laeuft --drive C
  sz_lauf "$p" "$out" deinstallation_felmor_laeuft --uninstall
  "${p}_lass_felmor"
}

# sz_vergleiche A B: every scenario of folder A against B: protocol, error output, exit
# code and tree, byte for byte. Prints the differences and the line "N Szenarien gleich,
# M verschieden"; true when none differ.
sz_vergleiche() {
  local a=$1 b=$2 gleich=0 verschieden=0 f name e ok
  for f in "$a"/*.rc; do
    name=$(basename "$f" .rc)
    ok=1
    for e in out err rc; do
      if ! cmp -s "$a/$name.$e" "$b/$name.$e"; then
        echo "$name.$e verschieden:"
        diff "$a/$name.$e" "$b/$name.$e" | head -20
        ok=0
      fi
    done
    if ! diff -r "$a/$name.baum" "$b/$name.baum"; then
      echo "$name: Baum auf C: verschieden"
      ok=0
    fi
    if [ "$ok" = 1 ]; then gleich=$((gleich + 1)); else verschieden=$((verschieden + 1)); fi
  done
  echo "$gleich Szenarien gleich, $verschieden verschieden"
  # Equal failures prove nothing: the first installation succeeds on both.
  for e in "$a" "$b"; do
    if [ "$(cat "$e/erstinstallation.rc" 2>/dev/null)" != 0 ]; then
      echo "$e: die Erstinstallation endete nicht mit Exit-Code 0:"
      cat "$e/erstinstallation.out" "$e/erstinstallation.err" 2>/dev/null | tail -5
      return 1
    fi
  done
  [ "$verschieden" = 0 ]
}
