#!/usr/bin/env bash
# The README's run command, headless, inside a finished build: the program
# comes up to its game set-up, says that it cannot set the game up, shuts
# down in order and ends with a non-zero code that is no signal.
set -uo pipefail
export XE_BUILD_DIR=$1 XE_RUN_NO_SETUP=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export XDG_RUNTIME_DIR=$(mktemp -d)
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
out=$(bash "$(dirname "$0")/../scripts/run.sh" 2>&1)
rc=$?
echo "$out"
echo "exit code $rc"
[ "$rc" -ne 0 ] && [ "$rc" -lt 128 ] && grep -q "The game could not be set up." <<<"$out"
