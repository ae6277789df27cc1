#!/usr/bin/env bash
# Makes the project's 32-bit Wine prefix once, with the Chinese font that the skin's
# "Microsoft YaHei" is mapped to, so Chinese texts draw as text and not as boxes.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine-env.sh"
# Xvfb runs no window manager: Wine would wait 2 s for one at every hide of a shown window.
unmanaged() { grep -qF '"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null; }
[ -f "$WINEPREFIX/.drelk-ready" ] && unmanaged && exit 0
echo "wine: making the 32-bit prefix $WINEPREFIX"
mkdir -p "$(dirname "$WINEPREFIX")"
# A Wine program can be killed by wineserver after it has done its work, when its exit
# takes longer than the server grants (tests/support/TestMain.cpp): what the programs did
# is checked in the saved registry instead of their exit status.
wineboot -i >/dev/null 2>&1 || true
fonts_mapped() {
  local font
  for font in 'Microsoft YaHei' 'SimSun'; do
    grep -qF "\"$font\"=\"WenQuanYi Micro Hei\"" "$WINEPREFIX/user.reg" 2>/dev/null || return 1
  done
}
# On a loaded machine a registry write can be lost the same way, so it is tried again.
for _ in 1 2 3; do
  for font in 'Microsoft YaHei' 'SimSun'; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" /t REG_SZ \
      /d 'WenQuanYi Micro Hei' /f >/dev/null 2>&1 || true
  done
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 || true
  wineserver -w
  fonts_mapped && unmanaged && break
  sleep 2
done
if ! fonts_mapped || ! unmanaged; then
  echo "wine: making the prefix $WINEPREFIX failed (no font replacement or window setting in its registry)" >&2
  exit 1
fi
touch "$WINEPREFIX/.drelk-ready"
