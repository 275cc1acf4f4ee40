#!/usr/bin/env bash
# Runs the browser and window tests N times, each run in a private network namespace
# (their ports are fixed), and prints how many runs passed. A test that fails once in
# twenty is a fault to fix, not to retry.
#
#   scripts/e2e-repeat.sh [-n N] [--load CPUS] [-- vitest arguments, e.g. test files]
#
# --load CPUS keeps CPUS workers of stress-ng busy beside the runs, to show the tests
# hold on a loaded machine. Failed runs keep their output in build/e2e-repeat/.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=20
load=0
while [ $# -gt 0 ]; do
  case "$1" in
    -n) runs=$2; shift 2 ;;
    --load) load=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done

server_bin=${LOM_LOCAL_SERVER_BIN:-$PWD/build/desktop/tools/lom-local-server}
if [ ! -x "$server_bin" ]; then
  echo "the local server tool is not built ($server_bin); run make native first" >&2
  exit 1
fi
if ! unshare -n true 2>/dev/null; then
  echo "unshare -n is not allowed here; the runs need a private network namespace" >&2
  exit 1
fi

logs=build/e2e-repeat
rm -rf "$logs"
mkdir -p "$logs"

stress_pid=""
if [ "$load" -gt 0 ]; then
  stress-ng --cpu "$load" --quiet &
  stress_pid=$!
  trap 'kill "$stress_pid" 2>/dev/null || true' EXIT
fi

passed=0
for i in $(seq 1 "$runs"); do
  log="$logs/run-$i.log"
  started=$(date +%s)
  if unshare -n env LOM_LOCAL_SERVER_BIN="$server_bin" bash -c 'ip link set lo up && ip route add default dev lo && exec npx vitest run -c vitest.e2e.config.ts "$@"' _ "$@" >"$log" 2>&1; then
    passed=$((passed + 1))
    rm -f "$log"
    echo "run $i/$runs: passed ($(( $(date +%s) - started )) s)"
  else
    echo "run $i/$runs: FAILED ($(( $(date +%s) - started )) s), output in $log"
    grep -E "FAIL|Error" "$log" | head -5 || true
  fi
done

echo "$passed of $runs runs passed${stress_pid:+ (with stress-ng --cpu $load beside them)}"
[ "$passed" -eq "$runs" ]
