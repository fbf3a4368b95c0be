#!/usr/bin/env bash
# The program run headless with -PLAY on a session file that is empty, cut
# inside a record, or damaged (a record due on a pass never reached, a kind
# the play-back does not know): each plays back what there is, comes up to
# its game set-up, says that it cannot set the game up and shuts down with
# status 1 within its deadline, as a run without a session does.
set -uo pipefail
build=$1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR"
trap 'rm -rf "$work"' EXIT
content=$build/content/demo
if [ ! -f "$content/RULES.INI" ]; then
  "$build/tools/content/mkcontent" --profile demo --out "$content" || exit 1
fi
play=$work/play
mkdir -p "$play"
ln -s "$(cd "$content" && pwd)"/* "$play/"
cp "$build/src/xengine" "$play/xengine"
failed=0
# Records as the recorder lays them out: frame, pass, kind, then the payload.
for form in empty cut far kind; do
  case $form in
    empty) : > "$play/session.ipb" ;;
    cut) printf '\x02\x00\x00\x00\x07' > "$play/session.ipb" ;;
    far) printf '\x00\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x03\x00\x00\x00\x04\x00\x00\x00' > "$play/session.ipb" ;;
    kind) printf '\x00\x00\x00\x00\x00\x00\x00\x00\x07\x00\x00\x00' > "$play/session.ipb" ;;
  esac
  out=$(cd "$play" && timeout 20 ./xengine -PLAY 2>&1)
  rc=$?
  if [ "$rc" -ne 1 ] || ! grep -q "The game could not be set up." <<<"$out"; then
    echo "$form: exit code $rc"
    echo "$out" | tail -5
    failed=1
  fi
done
exit $failed
