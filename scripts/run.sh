#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game on the demo data set.
# The program runs in its own folder (it changes to it), so PLAY holds the
# program and links to every file of the data set.
#   XE_BUILD_DIR   the build folder (default build-game: the program alone,
#                  apart from the test build, whose settings it would change)
#   XE_RUN_NO_SETUP=1  skips the packages and the build (the test of this
#                  road runs inside a finished build)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
build=${XE_BUILD_DIR:-build-game}
if [ "${XE_RUN_NO_SETUP:-}" != 1 ]; then
  bash scripts/deps.sh
  bash scripts/build.sh "$build" -DXE_TESTS=OFF -DXE_BENCH=OFF
fi
content=$build/content/demo
if [ ! -f "$content/RULES.INI" ]; then
  "$build/tools/content/mkcontent" --profile demo --out "$content"
fi
play=$build/play
rm -rf "$play"
mkdir -p "$play"
ln -s "$(cd "$content" && pwd)"/* "$play/"
ln -f "$build/src/xengine" "$play/xengine" 2>/dev/null || cp "$build/src/xengine" "$play/xengine"
cd "$play"
exec ./xengine "$@"
