#!/usr/bin/env bash
# Our local server against nginx serving the same exported files from disk.
# Load: one page load (the HTML of /start plus every script and style it
# references), repeated by wrk over loopback connections.
set -euo pipefail
build_dir=$(realpath "${1:-build/desktop}")
root=$(pwd)
ours_port=14381
nginx_port=14382
duration=${BENCH_SECONDS:-10}
connections=${BENCH_CONNECTIONS:-8}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; [ -f "$work/nginx.pid" ] && kill "$(cat "$work/nginx.pid")" 2>/dev/null; rm -rf "$work"' EXIT

"$build_dir/tools/lom-local-server" $ours_port &
cat > "$work/nginx.conf" <<CONF
worker_processes 1;
pid $work/nginx.pid;
error_log $work/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  include /etc/nginx/mime.types;
  client_body_temp_path $work;
  server {
    listen 127.0.0.1:$nginx_port;
    root $root/out;
    location /_next/static/ { add_header Cache-Control "public, max-age=31536000, immutable"; }
    location / { add_header Cache-Control "no-cache"; try_files \$uri \$uri/index.html =404; }
  }
}
CONF
nginx -c "$work/nginx.conf" -p "$work"
sleep 0.5

# The page-load set, read off the start page itself.
list="$work/page-load.txt"
echo "/start/" > "$list"
curl -s "http://127.0.0.1:$ours_port/start/" | grep -oE '(src|href)="/_next/static/[^"]+\.(js|css)"' |
  sed -E 's/^(src|href)="//; s/"$//' | sort -u >> "$list"
echo "page load: $(wc -l < "$list") requests"

measure() {
  PAGE_LOAD_LIST="$list" wrk -t1 -c"$connections" -d"${duration}s" --latency -s "$root/bench/local-server/pages.lua" "http://127.0.0.1:$1" > "$work/$2.txt"
  local rps p50 p99
  rps=$(awk '/Requests\/sec/ {print $2}' "$work/$2.txt")
  p50=$(awk '$1=="50%" {print $2}' "$work/$2.txt")
  p99=$(awk '$1=="99%" {print $2}' "$work/$2.txt")
  echo "$2: $rps req/s, p50 $p50, p99 $p99" >&2
  echo "$rps"
}
to_ms() { awk -v v="$1" 'BEGIN { if (v ~ /us$/) print v/1000; else if (v ~ /ms$/) print v+0; else if (v ~ /s$/) print v*1000; else print v }'; }

ours=$(measure $ours_port ours)
theirs=$(measure $nginx_port nginx)
ours_p99=$(to_ms "$(awk '$1=="99%" {print $2}' "$work/ours.txt")")
nginx_p99=$(to_ms "$(awk '$1=="99%" {print $2}' "$work/nginx.txt")")
awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "throughput ratio ours/nginx: %.2f (target >= 1.0)\n", a/b }'
awk -v a="$ours_p99" -v b="$nginx_p99" 'BEGIN { printf "p99 latency ratio ours/nginx: %.2f (lower is better)\n", a/b }'
