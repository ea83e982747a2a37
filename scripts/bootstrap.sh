#!/usr/bin/env bash
# Installs Debian packages only when some are missing: those that building and testing
# Verbilo needs, or the ones named as arguments (for the extra CI steps).
#   scripts/bootstrap.sh                   the build's own packages
#   scripts/bootstrap.sh clang wine64 ...  these packages
set -euo pipefail

packages=("$@")
if [ ${#packages[@]} -eq 0 ]; then
    packages=(
        cmake g++ make pkg-config
        libicu-dev
        libhunspell-dev hunspell-en-us hunspell-fr
        gettext translate-toolkit python3
        libsqlite3-dev libxml2-dev
        libgtest-dev libgmock-dev
        qt6-base-dev qt6-base-dev-tools libgl-dev
        qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
        appstream desktop-file-utils
        clang-format-14
        fonts-dejavu-core fonts-liberation
    )
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "bootstrap: installing ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
