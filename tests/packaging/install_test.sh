#!/bin/bash
# cmake --install into a temporary prefix, then what a desktop and a user meet there: every
# file in its freedesktop.org place, the desktop entry and AppStream data valid, the lot-file
# type given to the examples and to no other .map file, lot files opening with Terrion (xdg-mime),
# and the installed program reporting on an installed example. The tree is then moved, and
# the program still finds its settings in share/terrion beside its bin folder.
set -euo pipefail
build=$1 source=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
need() { command -v "$1" >/dev/null || fail "$1 is missing (Debian package $2)"; }
need desktop-file-validate desktop-file-utils
need appstreamcli appstream
need update-mime-database shared-mime-info
need xdg-mime xdg-utils
need mimetype libfile-mimeinfo-perl
need pdftotext poppler-utils

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

share=$prefix/share
for f in bin/terrion libexec/terrion/terrion-program.so libexec/terrion/terrion-draw.so \
    share/applications/terrion.desktop share/man/man1/terrion.1.gz \
    share/bash-completion/completions/terrion share/mime/packages/terrion.xml \
    share/icons/hicolor/scalable/apps/terrion.svg \
    share/icons/hicolor/scalable/mimetypes/application-x-terrion-map.svg \
    share/terrion/terrion.ini share/terrion/help/index.html \
    share/doc/terrion/copyright share/doc/terrion/changelog.gz; do
    [ -f "$prefix/$f" ] || fail "$f is not installed"
done
[ -x "$prefix/bin/terrion" ] || fail "bin/terrion is not executable"
for sample in "$source"/examples/*.map; do
    cmp -s "$sample" "$share/terrion/examples/${sample##*/}" || fail "example ${sample##*/} not installed"
done
for size in 16 22 24 32 48 64 128 256; do
    png=$share/icons/hicolor/${size}x${size}/apps/terrion.png
    file -b "$png" | grep -q "PNG image data, $size x $size," || fail "$png: $(file -b "$png")"
done
gzip -t "$share/man/man1/terrion.1.gz" "$share/doc/terrion/changelog.gz"

desktop=$share/applications/terrion.desktop
desktop-file-validate "$desktop"
grep -qx 'Exec=terrion %f' "$desktop" || fail "the desktop entry does not start terrion with the file"
grep -qx 'MimeType=application/x-terrion-map;' "$desktop" || fail "the desktop entry names no lot-file type"
metainfo=$(echo "$share"/metainfo/*.metainfo.xml)
[ -f "$metainfo" ] || fail "no AppStream metadata in share/metainfo"
appstreamcli validate --no-net "$metainfo"
grep -q '<screenshot type="default">' "$metainfo" || fail "AppStream data has no screenshot"
grep -q '<release version="'"$("$prefix/bin/terrion" --version | cut -d' ' -f2)"'"' "$metainfo" \
    || fail "AppStream data does not name this release"

# The lot-file type as a desktop without a session sees it (xdg-mime's generic path), from
# the databases the install brought up to date.
[ -f "$share/mime/mime.cache" ] || fail "the install did not update the MIME database"
xdg() {
    env -i PATH=/usr/bin:/bin HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/.local/share" \
        XDG_CONFIG_HOME="$tmp/home/.config" XDG_DATA_DIRS="$share:/usr/share" xdg-mime "$@"
}
mime() { xdg query filetype "$1"; }
[ "$(xdg query default application/x-terrion-map)" = terrion.desktop ] \
    || fail "lot files do not open with Terrion: $(xdg query default application/x-terrion-map)"
for f in "$share"/terrion/examples/*.map "$source"/tests/data/two_courses.map \
    "$source"/tests/data/lf_only.map; do
    [ "$(mime "$f")" = application/x-terrion-map ] || fail "$f is $(mime "$f")"
done
for f in "$source"/tests/data/packaging/*.map; do
    [ "$(mime "$f")" = text/plain ] || fail "$f, not a lot file, is $(mime "$f")"
done

# The installed program on an installed example reports as the built one does.
installed=$("$prefix/bin/terrion" report "$share/terrion/examples/sample1.map")
built=$("$build/src/app/terrion" report "$source/examples/sample1.map")
[ -n "$installed" ] && [ "$installed" = "$built" ] || fail "installed report: $installed"

# Moved elsewhere, the tree still reads share/terrion/terrion.ini (no user or system file).
mv "$prefix" "$tmp/moved"
moved=$tmp/moved
sed -i 's/^ReferenceList=1/ReferenceList=0/' "$moved/share/terrion/terrion.ini"
mkdir -p "$tmp/home" "$tmp/etc-xdg"
print_text() {  # print options... -> the printed page's text
    env HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_CONFIG_DIRS="$tmp/etc-xdg" \
        "$moved/bin/terrion" print "$moved/share/terrion/examples/sample1.map" "$@" -o "$tmp/p.pdf"
    pdftotext -layout "$tmp/p.pdf" -
}
from_ini=$(print_text)
[ "$from_ini" = "$(print_text --reference-list off)" ] || fail "the moved tree's settings file was not read"
[ "$from_ini" != "$(print_text --reference-list on)" ] || fail "the reference list made no difference"
echo "installed tree checked"
