#!/usr/bin/env bash
# A full 512 KiB download and verify, and an incremental download of the unchanged image, through the
# jobs against tessaland-cartsim --pace, each against the line's own time at 115200 baud.
# usage: bench/transfer.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
work=$(mktemp -d /tmp/tessaland-transfer-XXXXXX)
"$build/tools/tessaland-cartsim" --pace --flash "$work/flash.bin" --log "$work/frames.log" >"$work/device" &
sim=$!
trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/device" ] && break; sleep 0.05; done
export TESSALAND_STATE_DIR="$work" # the simulated cartridge's marker, not the user's
"$build/bench/transfer_bench" "$(head -1 "$work/device")" "$work/frames.log"
