#!/usr/bin/env bash
# Start-up of the program against WebKitGTK's own MiniBrowser: time from process
# start to the start page's first paint, and resident memory (the process and
# its web view helpers) once the page is shown. Both open the same test page
# from the same local server, under a private X server.
set -euo pipefail
build_dir=$(realpath "${1:-build/desktop}")
exec python3 "$(dirname "$0")/startup_bench.py" --program "$build_dir/tests/shell/lom-shell-fixture" \
  --runs "${BENCH_RUNS:-5}"
