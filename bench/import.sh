#!/usr/bin/env bash
# The property-file import: the classic 1 935-entry file into an empty database and again into the
# filled one, and a generated 50 000-entry file into an empty database; time and peak memory of each.
# usage: bench/import.sh [BUILD_DIR] [FOLDER]   (FOLDER: where the databases go, on the disk to measure)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
work=$(mktemp -d "${2:-/tmp}/tessaland-import-XXXXXX")
trap 'rm -rf "$work"' EXIT
bench="$build/bench/import_bench"
"$bench" generate "$work/generated-50000.pro" 50000
"$bench" import tests/data/stella-release-1.3.pro "$work/classic.mdb"
"$bench" import tests/data/stella-release-1.3.pro "$work/classic.mdb"
"$bench" import "$work/generated-50000.pro" "$work/generated.mdb"
