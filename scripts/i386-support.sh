#!/usr/bin/env bash
# Wine's 32-bit half is a 32-bit Linux program. Some kernels (this project's VMs among
# them) cannot execute 32-bit ELF files; there the i386 user-mode emulator of Debian's
# qemu 10 (a static binary, taken from the next suite's qemu-user package) is
# registered with binfmt_misc so they run. qemu 7 of the older suite cannot map Wine's
# shared user data, so the newer emulator is used.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/deps-prefix.sh"
source "$here/apt-sources.sh"
# The suite whose qemu-user has the emulator, from the archives the machine's own release
# comes from.
EMULATOR_SUITE=trixie

/lib/ld-linux.so.2 --version >/dev/null 2>&1 && exit 0

emulator="$DRELK_CACHE_ROOT/qemu/qemu-i386"
if [ ! -x "$emulator" ]; then
  echo "i386: fetching the i386 user-mode emulator (qemu-user of Debian $EMULATOR_SUITE)"
  codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  work="$(mktemp -d /tmp/drelk-qemu.XXXXXX)"
  trap 'rm -rf "$work"' EXIT
  lists="$work/lists"
  mkdir -p "$lists/partial" "$work/etc"
  drelk_apt_entries_like deb "^$codename\$" "$EMULATOR_SUITE" > "$work/etc/newer.sources"
  opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$work/etc"
        -o "Dir::State::Lists=$lists" -o "Dir::Cache=$work/cache" -o "APT::Architectures=amd64")
  mkdir -p "$work/cache/archives/partial"
  apt-get "${opts[@]}" update -qq
  (cd "$work" && apt-get "${opts[@]}" download -qq qemu-user)
  dpkg-deb -x "$work"/qemu-user_*.deb "$work/x"
  mkdir -p "$(dirname "$emulator")"
  cp "$work/x/usr/bin/qemu-i386" "$emulator"
fi

binfmt=/proc/sys/fs/binfmt_misc
[ -e "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
[ -e "$binfmt/qemu-i386" ] && echo -1 > "$binfmt/qemu-i386"
# i386 ELF executables and shared objects; F: the emulator is opened now, so it also
# serves programs started in other mount namespaces.
printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:'"$emulator"':F' > "$binfmt/register"
/lib/ld-linux.so.2 --version >/dev/null
echo "i386: 32-bit programs run through $emulator"
