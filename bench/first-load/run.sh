#!/usr/bin/env bash
# First-load JavaScript of every exported page: the scripts its HTML loads,
# gzip -9, against the budget. The heaviest page's modules come from the
# bundler's own analysis (`next analyze`), run over the same sources.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -d out ] || { echo "no out/: run make web first" >&2; exit 1; }
exec python3 bench/first-load/first_load.py --out out --budget-kb "${FIRST_LOAD_BUDGET_KB:-250}" \
  --origin "${SERVICE_ORIGIN:-http://127.0.0.1:8000}" ${FIRST_LOAD_NO_ANALYZE:+--no-analyze}
