#!/usr/bin/env bash
# Fingerprint throughput on a 64 MiB file against md5sum on the same file, and the peak resident size.
# usage: bench/fingerprint.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
runs=5
file=$(mktemp /tmp/tessaland-fingerprint-XXXXXX.bin)
trap 'rm -f "$file"' EXIT
head -c $((64 * 1024 * 1024)) /dev/urandom >"$file"

ours=$("$build/bench/fingerprint_bench" "$file" "$runs")
our_seconds=$(awk '/^seconds/ {print $2}' <<<"$ours")
our_rss=$(awk '/^peak_rss_KiB/ {print $2}' <<<"$ours")
our_md5=$(awk '/^fingerprint/ {print $2}' <<<"$ours")

best=""
for _ in $(seq "$runs"); do
    start=$(date +%s.%N)
    theirs=$(md5sum "$file" | cut -d' ' -f1)
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
done

[ "${theirs^^}" = "$our_md5" ] || { echo "fingerprints differ: $our_md5 vs $theirs" >&2; exit 1; }
printf 'file: 64 MiB, best of %d runs\n' "$runs"
printf 'tessaland FingerprintFile: %.3f s (%.0f MiB/s), peak RSS %d KiB\n' "$our_seconds" "$(echo "64 / $our_seconds" | bc -l)" "$our_rss"
printf 'md5sum:                    %.3f s (%.0f MiB/s)\n' "$best" "$(echo "64 / $best" | bc -l)"
printf 'throughput ratio (ours / md5sum): %.2f\n' "$(echo "$best / $our_seconds" | bc -l)"
