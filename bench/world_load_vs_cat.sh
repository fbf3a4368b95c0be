#!/usr/bin/env bash
# world_load_vs_cat.sh BUILD [WORLD [RUNS]]: a whole-process load of a
# standard world (world_crc, default demo4) from the demo data set's files
# against cat of the same files, taking turns RUNS times (default 21);
# prints both medians and the ratio (the load's over cat's). The data set is
# generated once, before the timing.
set -euo pipefail
build=$1
world=${2:-demo4}
runs=${3:-21}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$build/tools/content/mkcontent" --profile demo --out "$data/demo" >/dev/null
files=("$data"/demo/*)

# Microseconds that one run of the command takes.
run_time() {
    local start=${EPOCHREALTIME/./}
    "$@" >/dev/null
    echo $((${EPOCHREALTIME/./} - start))
}
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

load_times=()
cat_times=()
for _ in $(seq "$runs"); do
    load_times+=("$(run_time "$build/tests/world/world_crc" "$world" --from "$data/demo")")
    cat_times+=("$(run_time cat "${files[@]}")")
done
load=$(printf '%s\n' "${load_times[@]}" | median)
cat=$(printf '%s\n' "${cat_times[@]}" | median)
echo "world_crc $world: $load us; cat of ${#files[@]} files: $cat us (medians of $runs)"
awk -v a="$load" -v b="$cat" 'BEGIN {printf "ratio %.2f\n", a / b}'
