#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, when it is missing.
set -euo pipefail
packages=(cmake g++ make pkg-config qt6-base-dev libqt6sql6-sqlite libgtest-dev libgmock-dev
          libbenchmark-dev libjpeg62-turbo-dev libzip-dev zlib1g-dev libpugixml-dev libsqlite3-dev
          sqlite3 fonts-dejavu-core qt6-translations-l10n python3 python3-openpyxl python3-docx
          libreoffice-calc-nogui libreoffice-writer-nogui)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
