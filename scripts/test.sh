#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh -DMORVANE_WERROR=ON
cd "${MORVANE_BUILD_DIR:-build}"
ctest --output-on-failure -j"$(nproc)" --timeout 300
