#!/usr/bin/env bash
# Starts the stand-in ERP service and the desktop program against it.
set -euo pipefail
build_dir=$1
standin_port=$2
program="$build_dir/src/lom-desktop"

if [ ! -x "$program" ]; then
  echo "The desktop window is not built yet: $program is missing."
  exit 1
fi

standin_pid=""
if [ -f tools/erp-standin/main.ts ]; then
  STANDIN_PORT=$standin_port npx tsx tools/erp-standin/main.ts &
  standin_pid=$!
  trap 'kill $standin_pid 2>/dev/null || true' EXIT
  for _ in $(seq 1 100); do
    curl -s -o /dev/null "http://127.0.0.1:$standin_port/api/" && break
    sleep 0.1
  done
  [ -f tools/erp-standin/README.md ] && sed -n '/^## Demo/,/^## /p' tools/erp-standin/README.md | sed '$d'
fi

if [ -z "${DISPLAY:-}" ]; then
  echo "No display: running the window under Xvfb (screen :99)."
  exec_cmd=(xvfb-run -n 99 -s "-screen 0 1600x1000x24" "$program")
else
  exec_cmd=("$program")
fi
"${exec_cmd[@]}"
