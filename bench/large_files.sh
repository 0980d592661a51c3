#!/usr/bin/env bash
# Peak memory and time of mamedot-conv on a large input (1 GiB unless SIZE_MIB says
# otherwise): encode into every save form, and decode of the byte form, UTF-16 and UTF-8.
# Peak memory must stay within four times the input; the script fails otherwise. Not part
# of the test run: it needs a few GiB of disk in WORKDIR (default a fresh folder in /tmp).
#
#   bash bench/large_files.sh [WORKDIR]
set -euo pipefail
cd "$(dirname "$0")/.."
size_mib=${SIZE_MIB:-1024}
work=${1:-$(mktemp -d /tmp/mamedot-large.XXXXXX)}
mkdir -p "$work"
trap 'rm -f "$work"/in.* "$work"/out.* "$work"/time.txt; rmdir "$work" 2>/dev/null || true' EXIT

bash scripts/install-deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci --target mamedot-conv >/dev/null
conv=build/ci/cli/mamedot-conv

# A MiB of mixed text (ASCII, kana to fold, full-width letters, kanji to drop, CR LF),
# repeated; the byte-form input is every device code with CR LF line ends.
python3 - "$work" "$size_mib" <<'PY'
import sys
work, mib = sys.argv[1], int(sys.argv[2])
line = 'PRINT "ｱｲｳ" がぎぐ ＡＢＣ 漢字 カタカナ ｰ ¥ 10 GOTO 20\r\n'.encode()
block = (line * (2**20 // len(line) + 1))[:2**20]
codes = bytes(c for c in range(256) if c not in (10, 13)) + b'\r\n'
byte_block = (codes * (2**20 // len(codes) + 1))[:2**20]
with open(work + '/in.utf8', 'wb') as f:
    for _ in range(mib): f.write(block)
with open(work + '/in.bytes', 'wb') as f:
    for _ in range(mib): f.write(byte_block)
PY

failed=0
printf '%-18s %10s %10s %8s %10s\n' run 'input MiB' 'peak MiB' 'x input' seconds
# measure NAME INPUT OUTPUT ARGS...: mamedot-conv ARGS... -o OUTPUT INPUT under time -v.
measure() {
  local name=$1 input=$2 output=$3
  shift 3
  /usr/bin/time -v -o "$work/time.txt" "$conv" "$@" -o "$output" "$input"
  local peak secs bytes
  peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
  secs=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
  bytes=$(stat -c %s "$input")
  printf '%-18s %10d %10d %8s %10s\n' "$name" $((bytes >> 20)) $((peak >> 10)) \
    "$(awk -v p="$peak" -v b="$bytes" 'BEGIN { printf "%.2f", p * 1024 / b }')" "$secs"
  [ $((peak * 1024)) -le $((4 * bytes)) ] || failed=1
}

for form in bytes-crlf utf16 utf8 bytes-lf html; do
  measure "encode $form" "$work/in.utf8" "$work/out.$form" encode --form "$form"
done
rm -f "$work/out.bytes-lf" "$work/out.html"
# A byte-form file of the same size, and the encoder's UTF-16 and UTF-8 outputs, read back.
measure "decode bytes" "$work/in.bytes" "$work/out.decoded" decode
measure "decode utf16" "$work/out.utf16" "$work/out.decoded" decode
measure "decode utf8" "$work/out.utf8" "$work/out.decoded" decode
[ $failed -eq 0 ] || echo "peak memory above four times the input" >&2
exit $failed
