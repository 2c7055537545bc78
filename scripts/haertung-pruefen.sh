#!/usr/bin/env bash
# The Linux programs of the Debian package are hardened: hardening-check (devscripts) on
# every ELF program the package holds, which are at least the five in usr/bin. A Windows
# program in the package (a PE file, run under Wine) is no Linux program and is not checked.
# Fails when one lacks a protection.
#
#   scripts/haertung-pruefen.sh build/package/felmor-setup_*.deb
#
# hardening-check finds PIE, the stack protector, fortified functions, RELRO and immediate
# binding in the program itself. Control-flow protection it finds only in the IBT/SHSTK
# property note, which the linker gives a program only when every object in it has one; the
# start files of Debian 12's C library (crt1.o, crti.o, crtn.o) have none, so no program
# linked on Debian 12 carries the note, not even the system's own. So the code is checked
# instead: compiled with -fcf-protection, every function that may be called indirectly
# begins with endbr64, which without it only the few functions of the compiler's own start
# files do. Stack clash protection leaves probes only in functions with large frames, which
# hardening-check reports when it finds them; it checks nothing else there.
set -euo pipefail
deb=${1:?usage: scripts/haertung-pruefen.sh PACKAGE.deb}

arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
dpkg-deb -x "$deb" "$arbeit"

fehler=0
programme=0
while IFS= read -r -d '' datei; do
  [ "$(head -c 4 "$datei" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
  programme=$((programme + 1))
  name=${datei#"$arbeit"/}
  if ! bericht=$(hardening-check --nocfprotection "$datei" 2>&1); then
    fehler=1
  fi
  echo "${bericht//$arbeit\//}"
  # Control-flow protection: endbr64 at the start of most functions (their entries from the
  # unwind tables).
  funktionen=$(readelf --debug-dump=frames "$datei" 2>/dev/null | grep -c ' FDE ' || true)
  endbr=$(objdump -d --no-show-raw-insn "$datei" | grep -c $'\tendbr64' || true)
  if [ "$funktionen" -gt 0 ] && [ $((endbr * 2)) -ge "$funktionen" ]; then
    echo " Control flow protection (endbr64): yes ($endbr of $funktionen functions)"
  else
    echo " Control flow protection (endbr64): no, only $endbr of $funktionen functions!"
    fehler=1
  fi
done < <(find "$arbeit" -type f -perm -u+x -print0 | sort -z)

for p in felmor-setup felmor-text felmor-backup felmor-pack felmor-pdf; do
  if [ ! -x "$arbeit/usr/bin/$p" ]; then
    echo "$deb: usr/bin/$p is missing" >&2
    fehler=1
  fi
done
if [ "$fehler" -ne 0 ]; then
  echo "$deb: a program is not hardened (see above)" >&2
  exit 1
fi
echo "$deb: $programme Linux programs, all hardened"
