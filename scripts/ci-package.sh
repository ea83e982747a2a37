#!/usr/bin/env bash
# Builds the Debian package, checks its contents and dependencies, and installs it on a
# clean Debian system made with debootstrap, where verbilo and verbilo-cli must start.
# Needs the build of scripts/test.sh. VERBILO_PACKAGE_CLEAN=0 skips the clean system.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VERBILO_BUILD_DIR:-build}

scripts/bootstrap.sh dpkg-dev fakeroot debootstrap desktop-file-utils appstream

rm -f "$build"/verbilo_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/verbilo_*_*.deb)
echo "package: $deb"

fail=0
contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
for path in /usr/bin/verbilo /usr/bin/verbilo-cli \
    /usr/share/applications/org.example.verbilo.Verbilo.desktop \
    /usr/share/metainfo/org.example.verbilo.Verbilo.metainfo.xml \
    /usr/share/verbilo/translations/verbilo_fr.qm \
    /usr/share/icons/hicolor/scalable/apps/verbilo.svg \
    /usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/verbilo.png \
    /usr/share/man/man1/verbilo-cli.1 /usr/share/doc/verbilo/copyright \
    /usr/share/verbilo/examples/English/common.php \
    /usr/share/verbilo/examples/French/common.php /usr/share/verbilo/examples/Arabic/common.php; do
    if ! grep -qxF "$path" <<<"$contents"; then
        echo "missing from the package: $path"
        fail=1
    fi
done
depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
for dep in libqt6widgets6 libqt6gui6 libqt6core6 libicu libhunspell qt6-qpa-plugins fonts-liberation libstdc++6 hicolor-icon-theme; do
    if ! grep -q "$dep" <<<"$depends"; then
        echo "missing dependency: $dep"
        fail=1
    fi
done
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "recommends: $recommends"
for rec in hunspell-dictionary qt6-translations-l10n; do
    if ! grep -q "$rec" <<<"$recommends"; then
        echo "missing recommendation: $rec"
        fail=1
    fi
done
desktop-file-validate packaging/org.example.verbilo.Verbilo.desktop || fail=1
appstreamcli validate --no-net packaging/org.example.verbilo.Verbilo.metainfo.xml || fail=1
[ $fail -eq 0 ] || exit 1
echo "package contents and dependencies: ok"

[ "${VERBILO_PACKAGE_CLEAN:-1}" = 0 ] && exit 0

# A clean system: nothing but Debian's minimal base, then the package with apt.
root=$(mktemp -d /tmp/verbilo-clean-XXXXXX)
cleanup() {
    umount "$root/proc" 2>/dev/null || true
    rm -rf "$root"
}
trap cleanup EXIT
debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >/dev/null
cp "$deb" "$root/tmp/"
mount -t proc proc "$root/proc"
chroot "$root" /bin/sh -c "apt-get update -qq && DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq /tmp/$(basename "$deb") >/dev/null"
chroot "$root" verbilo-cli --help | head -n 1
chroot "$root" verbilo-cli report /usr/share/verbilo/examples/English \
    /usr/share/verbilo/examples/French >/dev/null || [ $? -eq 1 ]
# The window starts and keeps running until it is stopped.
chroot "$root" /bin/sh -c 'QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=/tmp/cfg verbilo & \
    pid=$!; sleep 3; kill -0 $pid && kill $pid'
echo "installed on a clean system and started: ok"
