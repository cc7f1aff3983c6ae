#!/usr/bin/env bash
# Installs what the tests need, builds every test with the sanitizers on and runs them through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
# The resource compiler stamps each file's modification time into its output; a fresh clone has
# new times, and every resource object would miss the compiler cache.
export QT_RCC_SOURCE_DATE_OVERRIDE=1
# shellcheck disable=SC2086
velmorix_install $VELMORIX_TEST_PACKAGES
jobs=$(nproc)
# A compiler warning fails the build, and the benchmark programs are compiled (not run) so that none
# of them falls behind the code it measures.
cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORIX_SANITIZE=ON -DVELMORIX_BUILD_TESTS=ON \
    -DVELMORIX_BUILD_BENCH=ON -DVELMORIX_WARNINGS_AS_ERRORS=ON
cmake --build build-tests --parallel "$jobs"
ctest --test-dir build-tests --output-on-failure --parallel "$jobs"
