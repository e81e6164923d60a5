#!/usr/bin/env bash
# Checks that the tree keeps its layers: each top-level folder is one build target, and a folder
# includes headers only from the folders below it in
#   core (C++ and ICU) -> png (zlib) -> bitmap -> render (QtGui) -> gui (Qt Widgets) -> the
# programs, with no Qt header anywhere in core/, png/ or bitmap/. Inside core/, the subsystems
# include each other only as the table below allows, so the include graph has no cycle. No folder compiles another
# folder's sources.
set -euo pipefail
cd "$(dirname "$0")/.."

# folder: the folders it may include from (besides itself).
declare -A allowed=(
    [core/document]=""
    [core/charsets]="core/document"
    [core/view]="core/charsets"
    [core/files]=""
    [core/settings]="core/charsets core/files"
    [core/desktop]="core/files"
    [core/window]=""
    [core/options]="core/charsets core/document"
    [core/ansi]="core/charsets core/document core/fonts"
    [core/terminal]="core/charsets"
    [core/fonts]="core/charsets"
    [core/formats]="core/ansi core/charsets core/document core/fonts"
    [png]="core"
    [bitmap]="core png"
    [render]="core png bitmap"
    [gui]="core png bitmap render"
    [vellumo]="core gui"
    [vellumo-cat]="core png bitmap render"
    [vellumo-thumbnailer]="core png bitmap render"
)

# The folder a file or an included header belongs to: core/<subsystem> or the top folder.
folder_of() {
    case $1 in
    core/*/*) echo "${1%%/*}/$(echo "$1" | cut -d/ -f2)" ;;
    *) echo "${1%%/*}" ;;
    esac
}

status=0
while IFS= read -r file; do
    from=$(folder_of "$file")
    [ -n "${allowed[$from]+set}" ] || continue
    while IFS= read -r header; do
        [[ $header == */* ]] || continue
        to=$(folder_of "$header")
        [ "$to" = "$from" ] && continue
        ok=false
        for permitted in ${allowed[$from]}; do
            if [ "$to" = "$permitted" ] || [[ $to == "$permitted"/* ]]; then
                ok=true
            fi
        done
        if ! $ok; then
            echo "$file includes \"$header\": $from may not depend on $to" >&2
            status=1
        fi
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
    if [[ $from == core/* || $from == png || $from == bitmap ]] && grep -qE '^#include <Q' "$file"; then
        echo "$file includes a Qt header: $from knows nothing of Qt" >&2
        status=1
    fi
done < <(git ls-files '*.cpp' '*.h')

# A target links what another folder makes rather than compiling that folder's sources itself,
# so that each source belongs to one target.
while IFS= read -r list; do
    if grep -nE '(\$\{(PROJECT|CMAKE)_SOURCE_DIR\}/|\.\./)[^ )]*\.(cpp|c|cc)\b' "$list" >&2; then
        echo "$list compiles sources of another folder: link its target instead" >&2
        status=1
    fi
done < <(git ls-files 'CMakeLists.txt' '*/CMakeLists.txt')
[ "$status" -eq 0 ] && echo "layout: every folder includes only from the folders below it"
exit "$status"
