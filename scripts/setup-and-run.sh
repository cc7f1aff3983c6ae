#!/usr/bin/env bash
# Installs what the program needs, builds it and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
# The resource compiler stamps each file's modification time into its output; a fresh clone has
# new times, and every resource object would miss the compiler cache.
export QT_RCC_SOURCE_DATE_OVERRIDE=1
# shellcheck disable=SC2086
velmorix_install $VELMORIX_BUILD_PACKAGES
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target velmorix-studio
exec ./build/velmorix-studio
