#!/usr/bin/env bash
# Makes the project's 32-bit Wine prefix once, with the Chinese font that the skin's
# "Microsoft YaHei" is mapped to, so Chinese texts draw as text and not as boxes.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine-env.sh"
[ -f "$WINEPREFIX/.drelk-ready" ] && exit 0
echo "wine: making the 32-bit prefix $WINEPREFIX"
mkdir -p "$(dirname "$WINEPREFIX")"
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Microsoft YaHei' /t REG_SZ \
  /d 'WenQuanYi Micro Hei' /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'SimSun' /t REG_SZ \
  /d 'WenQuanYi Micro Hei' /f >/dev/null 2>&1
wineserver -w
touch "$WINEPREFIX/.drelk-ready"
