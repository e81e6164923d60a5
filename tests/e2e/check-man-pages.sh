#!/usr/bin/env bash
# Each program's manual page renders without a warning from man, and names every option its
# --help lists; vellumo-cat's names every charset its --list prints.
# Usage: check-man-pages.sh MAN_FOLDER PROGRAM...
set -euo pipefail
man_folder=$1
shift
command -v man >/dev/null || { echo "man is not installed" >&2; exit 1; }

status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

for program in "$@"; do
    name=$(basename "$program")
    page="$man_folder/$name.1"
    [ -f "$page" ] || { fail "no manual page $page"; continue; }
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) ||
        fail "man cannot render $page"
    [ -z "$warnings" ] || fail "man warns about $page:"$'\n'"$warnings"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null | col -bx)

    # Options as --help lists them: "  -c, --charset CHARSET  ..." or "      --png OUT.png ...".
    options=$("$program" --help | grep -oE '^ +(-[a-zA-Z], )?--[a-z-]+' | grep -oE -- '--[a-z-]+|-[a-zA-Z]')
    [ -n "$options" ] || fail "$name --help lists no option"
    for option in $options; do
        grep -qF -- "$option" <<<"$text" || fail "$name.1 does not name the option $option"
    done
    if [ "$name" = vellumo-cat ]; then
        while read -r charset code codepage _; do
            grep -qE -- "^ *$charset +$code +$codepage " <<<"$text" ||
                fail "$name.1 does not list the charset $charset ($code, $codepage)"
        done < <("$program" --list | tail -n +2)
    fi
done
[ "$status" -eq 0 ] && echo "man pages: $* render without warnings and name every option"
exit "$status"
