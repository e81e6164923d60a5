#!/usr/bin/env bash
# The project's MIME package, desktop entry and thumbnailer entry as the desktop sees them once
# installed beside the system's database, in a data folder of their own: art files written here
# get the art-pack types by name or by their header, the text formats and other files keep the
# types they have without the package, and both entries claim every type the package names.
# Usage: check-mime-types.sh SOURCE_DIR
set -euo pipefail
source_dir=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

package="$source_dir/resources/desktop/org.example.Vellumo.xml"
entry="$source_dir/resources/desktop/org.example.Vellumo.desktop"
thumbnailer="$source_dir/vellumo-thumbnailer/vellumo.thumbnailer"

xmllint --noout "$package" || {
    echo "FAIL: the MIME package is not well-formed XML" >&2
    exit 1
}

# Two data folders: the system's database alone, and the package laid over it.
data="$work/data"
mkdir -p "$data/mime/packages" "$data/applications" "$data/thumbnailers" "$work/home"
cp "$package" "$data/mime/packages/"
cp "$entry" "$data/applications/"
cp "$thumbnailer" "$data/thumbnailers/"
update-mime-database "$data/mime" >/dev/null 2>&1 || {
    echo "FAIL: update-mime-database rejects the package" >&2
    exit 1
}
update-desktop-database "$data/applications"

if ! out=$(desktop-file-validate "$entry" 2>&1) || grep -E '(error|warning):' <<<"$out"; then
    echo "$out"
    fail "desktop-file-validate rejects the entry"
fi

# Every type the package names, read from the package itself.
mapfile -t types < <(xmllint --xpath \
    "//*[local-name()='mime-type']/@type" "$package" | sed -E 's/^ *type="([^"]*)"$/\1/')
[ "${#types[@]}" -ge 8 ] || fail "the package names only ${#types[@]} types: ${types[*]}"
for claimant in "$entry" "$thumbnailer"; do
    line=$(grep -E '^MimeType=' "$claimant") || {
        fail "$claimant has no MimeType line"
        continue
    }
    for type in "${types[@]}" text/x-nfo; do
        [[ ";${line#MimeType=}" == *";$type;"* ]] || fail "$(basename "$claimant") does not claim $type"
    done
done

# The art, written byte by byte.
art="$work/art"
mkdir -p "$art"
# shellcheck disable=SC2059 # the bytes are given as printf's octal escapes
put() { printf "$2" >"$art/$1"; }
# 'XBIN' ^Z, 2 columns, 1 row, font height 16, no flags, then character/attribute pairs.
xbin='XBIN\032\002\000\001\000\020\000A\017B\074'
# ^X 'TUNDRA24', then a foreground of 24-bit red and a character.
tundra='\030TUNDRA24\002\000\377\000\000A'
# ^D '1.4', window 0,0 to 79,0, one run of 80 blanks.
icedraw='\0041.4\000\000\000\000\117\000\000\000\001\000\120\000\040\007'
put x.xb "$xbin"
put xbin-named-otherwise.dat "$xbin"
put NOEXT "$xbin"
put x.tnd "$tundra"
put tundra.dat "$tundra"
put x.idf "$icedraw"
put icedraw.dat "$icedraw"
put x.pcb '@X1FPCBoard@X07 @POS:10@art\r\n@CLS@'
put X.PCB '@X4Ebright@X07\r\n'
put x.avt '\014\026\001\037Avatar\031\304\010\026\002blink\026\007\r\n'
put x.xb.txt 'a note about the XBin file\n'
# ArtWorx: version 1, a palette of 192 six-bit values, a font and pairs.
{
    printf '\001'
    for ((i = 0; i < 64; i++)); do printf '\052\025\077'; done
    head -c 4096 /dev/zero
    printf 'A\007'
} >"$art/artworx.dat"
cp "$art/artworx.dat" "$art/x.adf"
# The same with one value that is not six-bit: not ArtWorx.
{
    printf '\001\052\025\377'
    tail -c +5 "$art/artworx.dat"
} >"$art/artworx-bad-palette.dat"
# BinaryText: pairs and a SAUCE record (data type 5) that gives 160 columns.
{
    for ((i = 0; i < 160; i++)); do printf '\333\034'; done
    printf '\032SAUCE00'
    head -c 87 /dev/zero
    printf '\005\120'
    head -c 32 /dev/zero
} >"$art/art.bin"
# Other .bin files: a program, a text and raw bytes.
printf '\177ELF\002\001\001\000\000\000\000\000\000\000\000\000' >"$art/program.bin"
printf 'just text\n' >"$art/text.bin"
head -c 256 /dev/zero >"$art/zeros.bin"
# Text art, one with an XBin header and one that starts as ArtWorx does.
put x.nfo 'nfo \333\333\r\n'
put X.DIZ 'diz\r\n'
put x.asc 'asc\r\n'
put header.nfo "$xbin"
cp "$art/artworx.dat" "$art/artworx-like.diz"
# An Amiga disk, named as such.
{
    printf 'DOS\000'
    head -c 1020 /dev/zero
} >"$art/disk.adf"

# File name, then the type with the package installed; "unchanged" when it must be whatever
# the system's database alone gives.
cases=(
    x.xb image/x-xbin
    xbin-named-otherwise.dat image/x-xbin
    NOEXT image/x-xbin
    x.tnd image/x-tundra
    tundra.dat image/x-tundra
    x.idf image/x-icedraw
    icedraw.dat image/x-icedraw
    x.pcb text/x-pcboard
    X.PCB text/x-pcboard
    x.avt text/x-avatar
    artworx.dat image/x-artworx
    artworx-bad-palette.dat unchanged
    x.xb.txt text/plain
    x.nfo text/x-nfo
    X.DIZ text/x-tarnik-vellumo
    x.asc text/plain
    header.nfo text/x-nfo
    artworx-like.diz text/x-tarnik-vellumo
    x.adf application/x-amiga-disk-format
    disk.adf application/x-amiga-disk-format
    art.bin unchanged
    program.bin unchanged
    text.bin unchanged
    zeros.bin unchanged
)

# Without a known desktop xdg-mime asks File::MimeInfo; on GNOME it asks GLib.
query() { # DATA_DIRS DESKTOP FILE
    env -i PATH="$PATH" HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
        XDG_CONFIG_HOME="$work/home/config" XDG_DATA_DIRS="$1" XDG_CONFIG_DIRS=/etc/xdg \
        LC_ALL=C.UTF-8 XDG_CURRENT_DESKTOP="$2" xdg-mime query filetype "$3" 2>&1 || true
}
for desktop in "" GNOME; do
    for ((i = 0; i < ${#cases[@]}; i += 2)); do
        name=${cases[i]}
        want=${cases[i + 1]}
        if [ "$want" = unchanged ]; then
            want=$(query /usr/share "$desktop" "$art/$name")
            case $want in image/x-* | text/x-pcboard | text/x-avatar)
                fail "the system alone gives $name the type '$want'" ;;
            esac
        fi
        got=$(query "$data:/usr/share" "$desktop" "$art/$name")
        [ "$got" = "$want" ] ||
            fail "xdg-mime (desktop '$desktop') gives $name the type '$got', not '$want'"
    done
done

# The viewer is what the desktop offers for the art-pack types.
for type in image/x-xbin image/x-tundra text/x-avatar; do
    default=$(env -i PATH="$PATH" HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
        XDG_CONFIG_HOME="$work/home/config" XDG_DATA_DIRS="$data:/usr/share" \
        XDG_CONFIG_DIRS=/etc/xdg xdg-mime query default "$type" 2>&1) || true
    [ "$default" = org.example.Vellumo.desktop ] ||
        fail "the default application of $type is '$default'"
done

[ "$failures" -eq 0 ] || exit 1
echo "MIME types OK"
