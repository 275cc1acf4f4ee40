#!/usr/bin/env bash
# Runs the browser tests in a few groups at once, then the window tests in a few groups at once,
# each group in a private network namespace of its own (their ports are fixed), with its own
# temporary folder and its own local server and stand-in. The window tests wait for the browsers:
# beside the walks' browsers the program's window draws too slowly for their limits, even with the
# browsers at a lower CPU priority (seen on eight cores and on fifteen); beside another window
# group it keeps them (seen on four cores). The files are dealt to the groups by their known
# durations (scripts/e2e-durations.tsv), longest first. Each group's output is kept in
# build/e2e-groups/ and shown when the group fails; a summary closes the run. Where `unshare -n`
# is not allowed the files run one after another.
#
#   scripts/e2e-groups.sh [-g GROUPS] [-w WINDOW_GROUPS] [-- test files]
#
# GROUPS is the number of browser groups, WINDOW_GROUPS that of window groups; LOM_E2E_GROUPS and
# LOM_E2E_WINDOW_GROUPS set them when the flags are not given.
set -euo pipefail
cd "$(dirname "$0")/.."

groups=${LOM_E2E_GROUPS:-2}
window_groups=${LOM_E2E_WINDOW_GROUPS:-2}
while [ $# -gt 0 ]; do
  case "$1" in
    -g) groups=$2; shift 2 ;;
    -w) window_groups=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done

server_bin=${LOM_LOCAL_SERVER_BIN:-$PWD/build/desktop/tools/lom-local-server}
if [ ! -x "$server_bin" ]; then
  echo "the local server tool is not built ($server_bin); run make native first" >&2
  exit 1
fi
export LOM_LOCAL_SERVER_BIN=$server_bin

if ! unshare -n true 2>/dev/null; then
  echo "unshare -n is not allowed here: the browser and window tests run one after another"
  exec npx vitest run -c vitest.e2e.config.ts "$@"
fi

out=build/e2e-groups
rm -rf "$out"
mkdir -p "$out"

# The files the config runs (its exclude list applies), or those given.
if [ $# -gt 0 ]; then
  printf '%s\n' "$@" >"$out/files"
else
  npx vitest list -c vitest.e2e.config.ts --filesOnly --json="$out/list.json" >/dev/null
  jq -r '.[].file' "$out/list.json" | sed "s|^$PWD/||" | sort >"$out/files"
fi
total=$(wc -l <"$out/files")
if [ "$total" -eq 0 ]; then
  echo "no test files to run" >&2
  exit 1
fi
# The window tests in groups of their own, after the browser groups.
: >"$out/window.files"
: >"$out/browser.files"
while read -r file; do
  if grep -q "support/desktop-window" "$file"; then echo "$file" >>"$out/window.files"; else echo "$file" >>"$out/browser.files"; fi
done <"$out/files"
browser_total=$(wc -l <"$out/browser.files")
window_total=$(wc -l <"$out/window.files")
[ "$groups" -gt "$browser_total" ] && groups=$browser_total
[ "$window_groups" -gt "$window_total" ] && window_groups=$window_total

# Files longest first, each to the group with the least time so far; a file not in the table
# counts a minute. deal FILES FIRST COUNT KIND
deal() {
  awk '
    FNR == NR { known[$2] = $1; next }
    { print (($0 in known) ? known[$0] : 60), $0 }
  ' scripts/e2e-durations.tsv "$1" | sort -rn | awk -v first="$2" -v groups="$3" -v kind="$4" -v out="$out" '
    {
      best = 0
      for (g = 1; g < groups; g++) if (load[g] < load[best]) best = g
      load[best] += $1
      count[best] += 1
      print $2 >> (out "/group-" (first + best) ".files")
    }
    END { for (g = 0; g < groups; g++) printf "group %d: %d %s test files, about %d s by their known durations\n", first + g, 0 + count[g], kind, load[g] }
  '
}
[ "$groups" -gt 0 ] && deal "$out/browser.files" 1 "$groups" browser
all_groups=$((groups + window_groups))
[ "$window_groups" -gt 0 ] && deal "$out/window.files" $((groups + 1)) "$window_groups" window
echo "$total test files: $groups browser groups at once, then $window_groups window groups at once, each in a network namespace of its own"

pids=()
tmps=()
stop_groups() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap 'stop_groups; exit 130' INT TERM
trap 'rm -rf "${tmps[@]}"' EXIT

start_group() {
  local g=$1 files=() tmp
  mapfile -t files <"$out/group-$g.files"
  tmp=$(mktemp -d "/tmp/lom-e2e-group-$g.XXXXXX")
  tmps+=("$tmp")
  echo "group $g: ${files[*]}"
  # Each group's own temporary folder and vite cache; its ports, X sockets' abstract names and
  # loopback are its namespace's own; display numbers are the machine's, and each window test's
  # X server takes one no other holds.
  unshare -n env TMPDIR="$tmp" LOM_E2E_CACHE_DIR="$tmp/vite" bash -c '
    ip link set lo up && ip route add default dev lo &&
    exec npx vitest run -c vitest.e2e.config.ts --reporter=default --reporter=json --outputFile.json="$0" "$@"
  ' "$out/group-$g.json" "${files[@]}" >"$out/group-$g.log" 2>&1 &
  pids[g - 1]=$!
}

finish_group() {
  local g=$1 rc
  if wait "${pids[$((g - 1))]}"; then rc=0; else rc=$?; fi
  echo "$rc" >"$out/group-$g.rc"
}

started=$(date +%s)
for g in $(seq 1 "$groups"); do start_group "$g"; done
for g in $(seq 1 "$groups"); do finish_group "$g"; done
for g in $(seq $((groups + 1)) "$all_groups"); do start_group "$g"; done
for g in $(seq $((groups + 1)) "$all_groups"); do finish_group "$g"; done
elapsed=$(( $(date +%s) - started ))

failed_groups=()

# Each file's duration, for scripts/e2e-durations.tsv.
: >"$out/durations.tsv"
for g in $(seq 1 "$all_groups"); do
  [ -f "$out/group-$g.json" ] || continue
  jq -r --arg root "$PWD/" '.testResults[] | "\(((.endTime - .startTime) / 1000) | floor)\t\(.name | ltrimstr($root))"' "$out/group-$g.json" >>"$out/durations.tsv"
done
sort -rn -o "$out/durations.tsv" "$out/durations.tsv"

for g in $(seq 1 "$all_groups"); do
  rc=$(cat "$out/group-$g.rc")
  if [ "$rc" -ne 0 ]; then
    failed_groups+=("$g")
    echo
    echo "=================== group $g FAILED (exit $rc): its output ($out/group-$g.log) ==================="
    cat "$out/group-$g.log"
  fi
done

echo
echo "=================== browser and window tests: summary ==================="
for g in $(seq 1 "$all_groups"); do
  rc=$(cat "$out/group-$g.rc")
  line=$(sed -E 's/\x1b\[[0-9;]*m//g' "$out/group-$g.log" | grep -E "^ +(Test Files|Tests) " | sed -E 's/^ +//; s/ +/ /g' | paste -sd ';' -) || true
  echo "group $g: $([ "$rc" -eq 0 ] && echo passed || echo FAILED) — ${line:-no summary (see $out/group-$g.log)}"
done
for g in "${failed_groups[@]}"; do
  [ -f "$out/group-$g.json" ] || continue
  jq -r --arg root "$PWD/" '.testResults[] | select(.status != "passed") | "  failed: \(.name | ltrimstr($root))"' "$out/group-$g.json"
done
echo "all groups done in ${elapsed} s"
[ "${#failed_groups[@]}" -eq 0 ]
