#!/usr/bin/env bash
# Stages `cmake --install` of a build tree the way a distribution package does (DESTDIR, prefix
# /usr) and checks what lands there with the desktop's own validators.
# Usage: check-install.sh CMAKE BUILD_DIR SOURCE_DIR
set -euo pipefail
cmake=$1
build=$2
source_dir=$3

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

DESTDIR="$stage/root" "$cmake" --install "$build" --prefix /usr >"$stage/install.log" 2>&1 ||
    { cat "$stage/install.log"; fail "cmake --install failed"; }
usr="$stage/root/usr"
id=org.example.Vellumo

expected=(
    bin/vellumo
    "share/applications/$id.desktop"
    "share/metainfo/$id.metainfo.xml"
    share/mime/packages/$id.xml
)
expected+=(bin/vellumo-cat bin/vellumo-thumbnailer share/thumbnailers/vellumo.thumbnailer)
expected+=(share/man/man1/vellumo.1 share/man/man1/vellumo-cat.1 share/man/man1/vellumo-thumbnailer.1)
for size in 16 32 48 256; do
    if [ -e "$source_dir/resources/icons/vellumo-$size.png" ]; then
        expected+=("share/icons/hicolor/${size}x$size/apps/$id.png"
                   "share/icons/hicolor/${size}x$size/mimetypes/text-x-tarnik-vellumo.png")
    fi
done
if [ -e "$source_dir/resources/icons/vellumo.svg" ]; then
    expected+=("share/icons/hicolor/scalable/apps/$id.svg")
fi
# IBM's screen glyphs, where the build gathered them (it needs console-data).
for height in 16 14 8; do
    if [ -e "$build/share/vellumo/ibm-8x$height.glyphs" ]; then
        expected+=("share/vellumo/ibm-8x$height.glyphs")
    fi
done
for file in "${expected[@]}"; do
    [ -f "$usr/$file" ] || fail "not installed: $file"
done
[ -x "$usr/bin/vellumo" ] || fail "bin/vellumo is not executable"

# vellumo-cat finds its picture module where it was installed.
if [ -e "$usr/bin/vellumo-cat" ]; then
    printf 'art\r\n' >"$stage/art.nfo"
    "$usr/bin/vellumo-cat" --png "$stage/art.png" "$stage/art.nfo" ||
        fail "the installed vellumo-cat makes no picture"
    [ "$(head -c 8 "$stage/art.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
        fail "the installed vellumo-cat makes no PNG"
fi
# It finds IBM's glyphs where they were installed: ANSI art in the VGA face is drawn from them,
# with nothing kept and nothing said.
if [ -e "$usr/bin/vellumo-cat" ] && [ -e "$usr/share/vellumo/ibm-8x16.glyphs" ]; then
    printf '\x1b[31;44m\xb1\xdc art\r\n' >"$stage/art.ans"
    said=$(XDG_CACHE_HOME="$stage/cache" "$usr/bin/vellumo-cat" --png "$stage/ansi.png" \
        "$stage/art.ans" 2>&1) || fail "the installed vellumo-cat draws no ANSI art: $said"
    [ -z "$said" ] || fail "the installed vellumo-cat does not find IBM's glyphs: $said"
    [ ! -e "$stage/cache/vellumo" ] || fail "the installed vellumo-cat kept masks of IBM's glyphs"
fi
# The thumbnailer finds the module that draws text where it was installed.
if [ -e "$usr/bin/vellumo-thumbnailer" ]; then
    "$usr/bin/vellumo-thumbnailer" -s 64 "$stage/art.nfo" "$stage/thumbnail.png" ||
        fail "the installed vellumo-thumbnailer makes no thumbnail"
fi

# Staging must not build the desktop's caches: they belong to the target system.
caches=$(find "$stage/root" \( -name mime.cache -o -name globs2 -o -name mimeinfo.cache \
    -o -name icon-theme.cache \) -print)
[ -z "$caches" ] || fail "caches built while staging: $caches"

entry="$usr/share/applications/$id.desktop"
if ! out=$(desktop-file-validate "$entry" 2>&1); then
    echo "$out"
    fail "desktop-file-validate rejects the entry"
fi
if grep -E '(error|warning):' <<<"$out"; then
    fail "desktop-file-validate complains about the entry"
fi
grep -qx 'Exec=vellumo %f' "$entry" || fail "the entry does not run vellumo %f"

appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" &&
    appstreamcli validate-tree --no-net "$usr" ||
    fail "appstreamcli rejects the metainfo"

# The MIME package compiles and names .diz files.
update-mime-database "$usr/share/mime" >/dev/null 2>&1 || fail "update-mime-database rejects the package"
grep -q ':text/x-tarnik-vellumo:\*\.diz' "$usr/share/mime/globs2" ||
    fail "the MIME package does not name *.diz"

# ANSI art has a type of its own, and both the application and the thumbnailer claim it.
grep -q ':text/x-ansi:\*\.ans$' "$usr/share/mime/globs2" || fail "the MIME package does not name *.ans"
for claimant in "$entry" "$usr/share/thumbnailers/vellumo.thumbnailer"; do
    grep -qE '^MimeType=(.*;)?text/x-ansi;' "$claimant" || fail "$claimant does not claim text/x-ansi"
done

# So have the art-pack formats, and both claim each of them too.
for glob in 'image/x-xbin:*.xb' 'image/x-tundra:*.tnd' 'image/x-icedraw:*.idf' \
    'text/x-pcboard:*.pcb' 'text/x-avatar:*.avt'; do
    cut -d: -f2- "$usr/share/mime/globs2" | grep -qxF "$glob" ||
        fail "the MIME package does not name $glob"
done
for type in image/x-xbin image/x-binarytext image/x-artworx image/x-icedraw image/x-tundra \
    text/x-pcboard text/x-avatar; do
    for claimant in "$entry" "$usr/share/thumbnailers/vellumo.thumbnailer"; do
        grep -qE "^MimeType=(.*;)?$type;" "$claimant" || fail "$claimant does not claim $type"
    done
done

# As the desktop sees the installed files: a home of its own, the staged data folder before the
# system's. Without a known desktop xdg-mime asks File::MimeInfo; on GNOME it asks GLib.
if command -v xdg-mime >/dev/null && command -v update-desktop-database >/dev/null; then
    update-desktop-database "$usr/share/applications" ||
        fail "update-desktop-database rejects the entry"
    home="$stage/home"
    mkdir -p "$home/data" "$home/config" "$stage/art"
    desktop_env=(env -i PATH="$PATH" HOME="$home" XDG_DATA_HOME="$home/data"
        XDG_CONFIG_HOME="$home/config" XDG_DATA_DIRS="$usr/share:/usr/share"
        XDG_CONFIG_DIRS=/etc/xdg LC_ALL=C.UTF-8)
    for name in x.ans ART.ICE x.ansi; do
        printf '\033[1;31mart\r\n' >"$stage/art/$name"
        for desktop in "" GNOME; do
            type=$("${desktop_env[@]}" XDG_CURRENT_DESKTOP="$desktop" \
                xdg-mime query filetype "$stage/art/$name" 2>&1) || true
            [ "$type" = text/x-ansi ] ||
                fail "xdg-mime (desktop '${desktop}') gives $name the type '$type'"
        done
    done
    default=$("${desktop_env[@]}" xdg-mime query default text/x-ansi 2>&1) || true
    [ "$default" = "$id.desktop" ] || fail "the default application of ANSI art is '$default'"
fi
echo "install layout OK"
