#!/usr/bin/env bash
# Compares vellumo-cat with iconv on a 100 MB code page 437 art file: best of three runs each,
# output to /dev/null, then the ratio of their times and the memory a Document of that file
# holds.
#   bench/compare-cat.sh [BUILD_DIR]      (default build/release)
set -euo pipefail
if [ $# -gt 0 ]; then
    build=$(realpath "$1")
    cd "$(dirname "$0")/.."
else
    cd "$(dirname "$0")/.."
    build=build/release
fi
cat_bin=$build/bin/vellumo-cat
bench_bin=$build/bench/document/vellumo-bench-document
for tool in "$cat_bin" "$bench_bin"; do
    [ -x "$tool" ] || { echo "missing $tool: build $build first" >&2; exit 1; }
done
command -v iconv >/dev/null || { echo "iconv is not installed" >&2; exit 1; }

file=$(mktemp /tmp/vellumo-compare-XXXXXX.nfo)
trap 'rm -f "$file"' EXIT
"$bench_bin" --generate "$file" 100
# Both tools read the file from the page cache, not the disk.
cat "$file" >/dev/null

# Seconds taken by the command, with nanosecond resolution.
seconds() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    echo "$(((end - start) / 1000))" # microseconds
}

best_cat=""
best_iconv=""
for _ in 1 2 3; do
    # Alternate the two so that a noisy moment hurts both alike.
    t=$(seconds "$cat_bin" "$file")
    [ -z "$best_cat" ] || [ "$t" -lt "$best_cat" ] && best_cat=$t
    t=$(seconds iconv -f CP437 -t UTF-8 "$file")
    [ -z "$best_iconv" ] || [ "$t" -lt "$best_iconv" ] && best_iconv=$t
done

size=$(stat -c %s "$file")
awk -v size="$size" -v c="$best_cat" -v i="$best_iconv" 'BEGIN {
    printf "file         %.1f MB of CP437 art\n", size / 1e6
    printf "vellumo-cat  %7.1f ms  %6.0f MB/s\n", c / 1e3, size / c
    printf "iconv        %7.1f ms  %6.0f MB/s\n", i / 1e3, size / i
    printf "ratio        %.2fx (iconv time / vellumo-cat time)\n", i / c
}'
echo
"$bench_bin" --read "$file"
