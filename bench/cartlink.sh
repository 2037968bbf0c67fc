#!/usr/bin/env bash
# Write-sector and read-sector exchanges against tessaland-cartsim --pace, per sector against the
# line's own time at 115200 baud (10 bits a byte).
# usage: bench/cartlink.sh [BUILD_DIR] [SECTORS]
set -euo pipefail
build=${1:-build}
sectors=${2:-512}
work=$(mktemp -d /tmp/tessaland-cartlink-XXXXXX)
"$build/tools/tessaland-cartsim" --pace --flash "$work/flash.bin" --log /dev/null >"$work/device" &
sim=$!
trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/device" ] && break; sleep 0.05; done
"$build/bench/cartlink_bench" "$(head -1 "$work/device")" "$sectors"
