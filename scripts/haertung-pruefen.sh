#!/usr/bin/env bash
# The Linux programs of the Debian package are hardened: hardening-check (devscripts) on
# every ELF program the package holds, which are at least the five in usr/bin. A Windows
# program in the package (a PE file, run under Wine) is no Linux program and is not checked.
# Fails when one lacks a protection.
#
#   scripts/haertung-pruefen.sh build/package/felmor-setup_*.deb
#
# hardening-check finds PIE, the stack protector, fortified functions, RELRO and immediate
# binding in the program itself. Two protections it cannot see in programs linked on
# Debian 12, so they are checked on the code:
# - Control-flow protection: hardening-check looks for the IBT/SHSTK property note, which
#   the linker gives a program only when every object in it has one; the start files of
#   Debian 12's C library (crt1.o, crti.o, crtn.o) have none, so no program linked there
#   carries the note, not even the system's own. Compiled with -fcf-protection, every
#   function that may be called indirectly begins with endbr64: of the functions in the
#   unwind tables about two thirds do (the rest are cold parts and local functions); without
#   the flag none.
# - Stack clash protection: hardening-check knows only an older form of the probes and
#   reports "unknown" for GCC 12's. Compiled with -fstack-clash-protection, a function
#   moves the stack pointer down by at most a page at a time and touches each page; without
#   the flag a large frame is taken in one step (sub rsp with 0x1001 or more).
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
  if ! bericht=$(hardening-check --nocfprotection "$datei" 2>&1 | grep -v 'Stack clash\|Control flow integrity'); then
    fehler=1
  fi
  echo "${bericht//$arbeit\//}"
  code=$(objdump -d -M intel --no-show-raw-insn "$datei")
  anfaenge=$(readelf --debug-dump=frames "$datei" 2>/dev/null |
    sed -n 's/.* FDE .*pc=0*\([0-9a-f]*\)\.\..*/\1/p' | sort -u)
  endbr=$(printf '%s\n' "$code" | sed -n 's/^ *\([0-9a-f]*\):\tendbr64.*/\1/p' | sort -u)
  funktionen=$(printf '%s\n' "$anfaenge" | grep -c . || true)
  geschuetzt=$(comm -12 <(printf '%s\n' "$anfaenge") <(printf '%s\n' "$endbr") | grep -c . || true)
  if [ "$funktionen" -gt 0 ] && [ $((geschuetzt * 3)) -ge "$funktionen" ]; then
    echo " Control flow protection: yes ($geschuetzt of $funktionen functions begin with endbr64)"
  else
    echo " Control flow protection: no, $geschuetzt of $funktionen functions begin with endbr64!"
    fehler=1
  fi
  grosse=$(printf '%s\n' "$code" | grep -E $'\tsub +rsp,0x[0-9a-f]{4,8}$' | grep -vc 'rsp,0x1000$' || true)
  proben=$(printf '%s\n' "$code" | grep -Ec $'\tor +QWORD PTR \\[rsp\\],0x0$' || true)
  if [ "$grosse" -eq 0 ]; then
    echo " Stack clash protection: yes (no frame of more than a page at once, $proben probes)"
  else
    echo " Stack clash protection: no, $grosse frames of more than a page taken at once!"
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
