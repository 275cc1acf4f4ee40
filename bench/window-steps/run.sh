#!/usr/bin/env bash
# User steps in the program's window against Chromium, each timed inside the page, in a
# private network namespace (the program and the servers take fixed ports).
# BENCH_RUNS sets the runs per client; BENCH_VERBOSE=1 prints where every step's time
# goes; BENCH_NO_COMPOSITING=1 adds a window with WebKitGTK's compositing switched off,
# BENCH_WINDOW_ENV="NAME=VALUE ..." a window with that environment; BENCH_CSS="..." adds
# that style sheet to both clients' pages before signing in.
set -euo pipefail
build_dir=$(realpath "${1:-build/desktop}")
cd "$(dirname "$0")/../.."
export LOM_LOCAL_SERVER_BIN="$build_dir/tools/lom-local-server" LOM_DESKTOP_BIN="$build_dir/src/lom-desktop"
exec unshare -n bash -c 'ip link set lo up && ip route add default dev lo &&
  npx vitest run -c bench/window-steps/vitest.config.ts --reporter=dot --silent=false'
