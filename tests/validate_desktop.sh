#!/bin/bash
# The desktop entry, the software centre's description and the manual page
# as the validators Debian ships see them; skipped where none is installed.
set -u
source_dir=$1
build=$2
checked=0
status=0
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$source_dir/packaging/org.wobbert2.Wobbert2.desktop" || status=1
    checked=1
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$build/desktop/org.wobbert2.Wobbert2.metainfo.xml" || status=1
    checked=1
fi
if command -v groff >/dev/null; then
    warnings=$(groff -man -ww -z "$build/desktop/wobbert2.6" 2>&1)
    [ -z "$warnings" ] || { echo "$warnings"; status=1; }
    checked=1
fi
for size in 16 22 24 32 48 64 128 256; do
    icon="$build/desktop/icons/${size}x${size}/wobbert2.png"
    [ -f "$icon" ] || { echo "no icon $icon"; status=1; }
done
if [ $checked = 0 ]; then
    echo "neither desktop-file-validate nor appstreamcli is installed: nothing validated"
    exit 77
fi
exit $status
