#!/usr/bin/env bash
# The multicart build benchmark, then what a user feels after adding one game: a 100-game 4K
# multicart downloaded, one game added, the image rebuilt and downloaded with --incremental against
# the unpaced tessaland-cartsim; prints the sectors the second download sent and its time.
# usage: bench/multicart.sh [BUILD_DIR]
set -euo pipefail
build=$(realpath "${1:-build}")
cli="$build/src/cli/tessaland-cli"
"$build/bench/multicart_bench" 10

work=$(mktemp -d /tmp/tessaland-multicart-XXXXXX)
"$build/tools/tessaland-cartsim" --flash "$work/flash.bin" --log "$work/frames.log" >"$work/device" &
sim=$!
trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/device" ] && break; sleep 0.05; done
device=$(head -1 "$work/device")
export TESSALAND_STATE_DIR="$work" # the simulated cartridge's marker, not the user's
cd "$work"
"$cli" db init vcsbase.mdb
for k in $(seq 1 101); do
    head -c 4096 <(yes "game $k $RANDOM" | tr -d '\n') >"game$k.bin"
done
roms=()
for k in $(seq 1 100); do roms+=("$work/game$k.bin"); done
"$cli" multicart create games --type 4K --image "$work/multi.bin" --database vcsbase.mdb "${roms[@]}" 2>/dev/null >/dev/null
"$cli" multicart build games.MUL --database vcsbase.mdb >/dev/null 2>&1
"$cli" download multi.bin --incremental --database vcsbase.mdb --port "$device" >/dev/null 2>&1
first=$(grep -c '^write' frames.log)

"$cli" multicart create games --force --type 4K --image "$work/multi.bin" --database vcsbase.mdb "${roms[@]}" \
    "$work/game101.bin" 2>/dev/null >/dev/null
"$cli" multicart build games.MUL --database vcsbase.mdb >/dev/null 2>&1
start=$(date +%s.%N)
"$cli" download multi.bin --incremental --database vcsbase.mdb --port "$device" | tail -1
end=$(date +%s.%N)
sectors=$(grep '^write' frames.log | tail -n +$((first + 1)) | sed 's/.*sector=\([0-9]*\).*/\1/' | tr '\n' ' ')
count=$(grep -c '^write' frames.log)
echo "first download: $first sectors; after adding game 101: $((count - first)) sectors ($sectors) in $(awk "BEGIN { printf \"%.3f\", $end - $start }") s"
