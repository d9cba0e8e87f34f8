#!/usr/bin/env bash
# Makes the Wine prefix that every end-to-end run starts from a copy of: 32-bit, no Mono or
# Gecko, windows that Wine places itself, and no crash debugger.
# Usage: make_prefix.sh DIR. Does nothing if DIR already holds one made by this Wine, and says
# so when it makes one; safe to run from several processes at once.
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
dir=$(realpath -m "$1")
mkdir -p "$(dirname "$dir")"

exec 9>"$dir.lock"
flock -w 600 9

stamp="$(wine --version) $(stat -c %Y /usr/share/wine/wine.inf 2>/dev/null || echo 0)"
if [ -f "$dir/.zeph-template" ] && [ "$(cat "$dir/.zeph-template")" = "$stamp" ]; then
  exit 0
fi

echo "==> Making the Wine prefix $dir (kept until Wine changes)"
new="$dir.new"
rm -rf "$new"
mkdir -p "$new"
# No display: wineboot needs none, and a desktop process started here would outlive it.
unset DISPLAY WAYLAND_DISPLAY
export WINEPREFIX="$new" WINEARCH=win32 WINEDEBUG=-all
# Mono and Gecko would be offered for download; the menu builder would write into $HOME.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

timeout 300 wineboot -i >/dev/null 2>&1

# Managed=N: without a window manager, managed windows stall about a second on every show
# and hide. AeDebug: with Auto 0 and no debugger, an unhandled exception ends the process
# instead of starting winedbg, which would wait forever.
cat >"$new/zeph.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\AeDebug]
"Auto"="0"
"Debugger"=""
REG
(cd "$new" && timeout 60 wine regedit /S zeph.reg >/dev/null 2>&1)
rm -f "$new/zeph.reg"
timeout 60 wineserver -w
trap - EXIT

# Wine links the user's shell folders (Documents, Desktop, ...) to $HOME; a test program has
# no business there.
find "$new/drive_c/users" -type l -print0 | while IFS= read -r -d '' link; do
  rm "$link"
  mkdir "$link"
done

echo "$stamp" >"$new/.zeph-template"
rm -rf "$dir"
mv "$new" "$dir"
