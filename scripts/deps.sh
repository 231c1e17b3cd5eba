#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need; skips what is present.
set -euo pipefail
PKGS=(g++ cmake ninja-build ccache pkg-config qt6-base-dev libgl-dev firebird-dev libfbclient2
      firebird3.0-server-core firebird3.0-utils firebird3.0-server libgtest-dev libgmock-dev
      libbenchmark-dev mold clang-format libxlsxwriter-dev libssl-dev openssl fonts-liberation2 fonts-wine
      poppler-utils unzip tango-icon-theme qt6-translations-l10n
      xvfb openbox libxtst-dev qt6-qpa-plugins)
missing=()
for p in "${PKGS[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Instalando pacotes: ${missing[*]}"
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
    export DEBIAN_FRONTEND=noninteractive
    # The server package must not start its own service: tests run one by hand.
    if [ ! -e /usr/sbin/policy-rc.d ]; then
        printf '#!/bin/sh\nexit 101\n' | $SUDO tee /usr/sbin/policy-rc.d >/dev/null
        $SUDO chmod +x /usr/sbin/policy-rc.d
        trap '$SUDO rm -f /usr/sbin/policy-rc.d' EXIT
    fi
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
