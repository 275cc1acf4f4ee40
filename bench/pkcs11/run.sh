#!/usr/bin/env bash
# Token discovery and one signature on SoftHSM2: our commands against OpenSC's
# pkcs11-tool doing the same on the same token in the same run.
#   bench/pkcs11/run.sh [BUILD_DIR]     (rounds: BENCH_ROUNDS, default 50)
# pkcs11-tool is one process per operation (two for discovery: the token list,
# then the certificate), so ours is measured both ways: in-process, as the
# program calls it, and as one process per operation.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build_dir="$root/build/pkcs11/bench"
rounds=${BENCH_ROUNDS:-50}
module=${SOFTHSM_MODULE:-/usr/lib/softhsm/libsofthsm2.so}
pin=1234
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S "$root/bench/pkcs11" -B "$build_dir" -G Ninja >/dev/null
cmake --build "$build_dir" --target pkcs11_bench >/dev/null
bench="$build_dir/pkcs11_bench"

# A token with one RSA key pair and its certificate, as a user's card holds them.
mkdir -p "$work/tokens"
printf 'directories.tokendir = %s\nobjectstore.backend = file\nlog.level = ERROR\n' "$work/tokens" > "$work/softhsm2.conf"
export SOFTHSM2_CONF="$work/softhsm2.conf"
softhsm2-util --init-token --free --label "Bench card" --so-pin 87654321 --pin $pin >/dev/null
openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$work/key.pem" 2>/dev/null
openssl req -x509 -new -key "$work/key.pem" -subj "/CN=Bench Holder" -days 2 -outform DER -out "$work/cert.der"
softhsm2-util --import "$work/key.pem" --token "Bench card" --label "Bench key" --id 01 --pin $pin >/dev/null
pkcs11-tool --module "$module" --token-label "Bench card" --login --pin $pin \
  --write-object "$work/cert.der" --type cert --id 01 --label "Bench certificate" >/dev/null 2>&1
slot_hex=$(pkcs11-tool --module "$module" -T 2>/dev/null |
  awk '/^Slot/ { id=$3; gsub(/[():]/, "", id) } /token label *: Bench card/ { print id; exit }')
slot=$((slot_hex))
printf 'hello' > "$work/data.bin"
data_b64=$(base64 -w0 < "$work/data.bin")

# Mean milliseconds per run of a command, over the rounds.
per_run_ms() {
  local start end
  start=$(date +%s%N)
  for ((i = 0; i < rounds; i++)); do "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }; done
  end=$(date +%s%N)
  awk -v ns=$((end - start)) -v n="$rounds" 'BEGIN { printf "%.3f", ns / n / 1e6 }'
}

tool_discover() {
  pkcs11-tool --module "$module" -T && pkcs11-tool --module "$module" --slot "$slot" --read-object --type cert --id 01
}
tool_sign() {
  pkcs11-tool --module "$module" --slot "$slot" --login --pin $pin --sign --mechanism SHA256-RSA-PKCS --id 01 \
    -i "$work/data.bin" -o "$work/tool.sig"
}
# Ours as one process per operation, started the same way as the peer.
ours_discover_once() { "$bench" discover 1 "$module"; }
ours_sign_once() { "$bench" sign 1 "$module" "$slot" $pin "$data_b64"; }
export -f tool_discover tool_sign ours_discover_once ours_sign_once
export module slot pin work bench data_b64

ours_discover=$("$bench" discover "$rounds" "$module")
ours_sign=$("$bench" sign "$rounds" "$module" "$slot" $pin "$data_b64")
ours_discover_process=$(per_run_ms bash -c ours_discover_once)
ours_sign_process=$(per_run_ms bash -c ours_sign_once)
tool_discover_ms=$(per_run_ms bash -c tool_discover)
tool_sign_ms=$(per_run_ms bash -c tool_sign)

echo "rounds: $rounds, SoftHSM2 token in slot $slot, RSA 2048"
echo "discovery: ours ${ours_discover} ms in-process, ${ours_discover_process} ms per process; pkcs11-tool ${tool_discover_ms} ms"
echo "signature: ours ${ours_sign} ms in-process, ${ours_sign_process} ms per process; pkcs11-tool ${tool_sign_ms} ms"
awk -v a="$ours_discover" -v p="$ours_discover_process" -v b="$tool_discover_ms" \
  'BEGIN { printf "discovery ratio ours/pkcs11-tool: %.2f in-process, %.2f per process (lower is better)\n", a/b, p/b }'
awk -v a="$ours_sign" -v p="$ours_sign_process" -v b="$tool_sign_ms" \
  'BEGIN { printf "signature ratio ours/pkcs11-tool: %.2f in-process, %.2f per process (lower is better)\n", a/b, p/b }'
