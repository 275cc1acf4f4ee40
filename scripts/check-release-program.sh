#!/usr/bin/env bash
# Checks that a program holds no WebDriver automation code: it imports none of
# WebKit's automation functions, and started as the driver would start it
# (--automation, an inspector server named on loopback) it opens no inspector
# that another local process could drive.
set -euo pipefail
program=$(realpath "$1")

if [ ! -x "$program" ]; then
  echo "FAIL: $program is not built."
  exit 1
fi

imports=$(nm -D --undefined-only "$program" | grep -oE 'webkit_(web_context_set_automation_allowed|automation_session_[a-z_]+)' || true)
if [ -n "$imports" ]; then
  echo "FAIL: $program holds WebDriver automation code; it imports:"
  echo "$imports"
  exit 1
fi

# The start runs in a network namespace of its own (port 1430 may be taken on this machine).
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cat > "$folder/start.sh" <<'INNER'
set -euo pipefail
ip link set lo up
program=$1 folder=$2
inspector=127.0.0.1:9321
mkdir -p "$folder"/{home,data,config,cache,runtime}
chmod 700 "$folder"/runtime
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3> "$folder/display" 2> "$folder/xvfb.txt" &
xserver=$!
for _ in $(seq 1 100); do [ -s "$folder/display" ] && break; sleep 0.1; done
HOME="$folder/home" XDG_DATA_HOME="$folder/data" XDG_CONFIG_HOME="$folder/config" XDG_CACHE_HOME="$folder/cache" \
  XDG_RUNTIME_DIR="$folder/runtime" DBUS_SESSION_BUS_ADDRESS=disabled: NO_AT_BRIDGE=1 GDK_BACKEND=x11 \
  DISPLAY=":$(cat "$folder/display")" WEBKIT_INSPECTOR_SERVER=$inspector \
  "$program" --automation > "$folder/output.txt" 2>&1 &
runner=$!
served=no
for _ in $(seq 1 300); do
  if curl -s -o /dev/null http://127.0.0.1:1430/; then served=yes; break; fi
  kill -0 $runner 2>/dev/null || break
  sleep 0.1
done
# The inspector server, when there is one, listens once the window's web view exists, which is
# before the page's first request reaches the server.
inspector_open=no
if (exec 3<> "/dev/tcp/${inspector%:*}/${inspector#*:}") 2>/dev/null; then inspector_open=yes; fi
kill -TERM $runner 2>/dev/null || true
wait $runner 2>/dev/null || true
kill -TERM $xserver 2>/dev/null || true
wait $xserver 2>/dev/null || true
if [ $served != yes ]; then
  echo "FAIL: the program did not start:"
  cat "$folder/output.txt"
  exit 1
fi
if [ $inspector_open = yes ]; then
  echo "FAIL: started with --automation and WEBKIT_INSPECTOR_SERVER, the program opened an inspector on $inspector."
  exit 1
fi
INNER
unshare -n bash "$folder/start.sh" "$program" "$folder"
echo "ok: $program holds no WebDriver automation code and opens no inspector."
