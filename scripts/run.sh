#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/deps.sh
bash scripts/build.sh build -DXE_TESTS=OFF
if [ -x build/src/xengine ]; then
  exec build/src/xengine "$@"
fi
echo "The libraries are built; the game program itself is not built yet." >&2
exit 1
