#!/bin/bash
# Two soak machines play one network game through net_relay (10 % lost,
# 5 % duplicated, 5 % held back): their trails must be byte-equal, both
# summaries must show both sides' vehicles moved and lost, and the relay
# must have logged each fault kind.
#   soak_net.sh SOAK NET_RELAY ORDERS udp|ipx [FRAMES]
# 10,000 frames: soak_net.sh ... udp 10000
set -u
soak=$1 relay=$2 orders=$3 net=$4 frames=${5:-2000}
work=$(mktemp -d) || exit 1
if [ -n "${SOAK_NET_KEEP:-}" ]; then echo "the run's folder: $work"; else trap 'rm -rf "$work"' EXIT; fi
cd "$work" || exit 1
case $net in
udp) ports=1234,1236 ;;
ipx) ports=5000-5007 ;;
*) echo "soak_net.sh: transport $net is not udp or ipx"; exit 2 ;;
esac
mkfifo relay.in
"$relay" --endpoint 127.0.0.2 --endpoint 127.0.0.3 --ports $ports --loss 10 --dup 5 --reorder 5 --seed 3 \
    --log relay.log --max-seconds 90 < relay.in > relay.out 2>&1 &
relay_pid=$!
exec 3> relay.in
for _ in $(seq 50); do grep -q ready relay.out 2>/dev/null && break; sleep 0.1; done
grep -q ready relay.out || { echo "the relay did not start:"; cat relay.out; exit 1; }
run() {
    timeout 80 "$soak" --net "$net" --seat "$1" --bind "127.0.0.$2" --peer "127.0.1.$3" --world battle \
        --frames "$frames" --orders "$orders" --trail "t$1" --summary "s$1" > "out$1" 2>&1
}
run 0 2 3 & a=$!
run 1 3 2 & b=$!
wait $a; sa=$?
wait $b; sb=$?
exec 3>&-
wait $relay_pid
status=0
[ $sa -eq 0 ] && [ $sb -eq 0 ] || { echo "soak ended $sa and $sb"; cat out0 out1; status=1; }
if ! cmp -s t0 t1; then
    echo "the trails differ; first differing line:"
    diff t0 t1 | head -3
    status=1
fi
for s in s0 s1; do
    # Both players' houses: fewer vehicles at the end, and they moved.
    moved=$(awk '$1 == "house" && $4 > 0 && $6 < $4 && $10 > $8 {n++} END {print n + 0}' "$s" 2>/dev/null)
    [ "${moved:-0}" -ge 2 ] || { echo "$s does not show both sides moved and lost:"; cat "$s"; status=1; }
done
for fault in dropped duplicated held; do
    awk -v k=$fault '{for (i = 1; i < NF; i++) if ($i == k && $(i + 1) > 0) f = 1} END {exit !f}' relay.log ||
        { echo "the relay logged no $fault datagram"; cat relay.log; status=1; }
done
[ $status -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $status
