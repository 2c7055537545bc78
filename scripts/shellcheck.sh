#!/usr/bin/env bash
# Runs shellcheck on every shell script of the repository: the files named *.sh and those whose
# first line starts a shell (#!/bin/sh, #!/usr/bin/env bash, ...). A sourced file is found
# from the folder of the script that sources it (.shellcheckrc). Build folders are left out.
# Fails on any finding, of every severity.
set -euo pipefail
cd "$(dirname "$0")/.." || exit 1

skripte=()
while IFS= read -r -d '' datei; do
    case $datei in
        *.sh) skripte+=("$datei") ;;
        *) if head -n 1 "$datei" | grep -Eq '^#!.*[/ ](ba|da)?sh( |$)'; then skripte+=("$datei"); fi ;;
    esac
done < <(find . \( -path ./build -o -path ./.git \) -prune -o -type f -print0 | sort -z)

shellcheck "${skripte[@]}"
echo "shellcheck: ${#skripte[@]} scripts, nothing found"
