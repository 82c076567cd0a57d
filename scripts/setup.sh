#!/bin/sh
# Installs what the build needs (Debian 12, as root; idempotent, no prompts),
# then configures and builds the whole system into build/. Further Debian
# packages to install may be named as arguments.
set -eu
cd "$(dirname "$0")/.."

PACKAGES="cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev qt6-qpa-plugins libgl-dev
  libqt6sql6-sqlite libqt6sql6-psql qt6-translations-l10n libpq-dev libsodium-dev libsqlite3-dev libicu-dev
  libxlsxwriter-dev libzip-dev libfreexl-dev
  fonts-wqy-microhei fonts-arphic-uming xvfb xauth libxcb-cursor0 $*"

missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $missing
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --parallel "$(nproc)"
