#!/usr/bin/env bash
# Runs every benchmark; each prints its figures and ratios against its peer.
set -uo pipefail
build_dir=${1:-build/desktop}
for script in bench/*/run.sh; do
  echo "== ${script%/run.sh}"
  bash "$script" "$build_dir" || echo "(failed: $script)"
done
