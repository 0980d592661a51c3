#!/usr/bin/env bash
# Start-up time of mamedot against a bare Qt Widgets window of the same size: each
# program starts, shows its window once, says when its first frame was drawn and quits
# (MAMEDOT_QUIT_AFTER_FIRST_SHOW), taking turns on one virtual display. A start counts
# from just before the program is started to its first frame. Prints both medians and
# their ratio, and where the yardstick stands with one Japanese caption, and with that
# caption and one text area of the code table (bench_app_text_floor: no code of ours).
#   bash bench/bench_app/startup.sh [build-dir] [runs]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/ci}
runs=${2:-15}
app=$build/app/mamedot
bare=$build/bench/bench_app/bench_app_bare_window
floor=$build/bench/bench_app/bench_app_text_floor
cmake --build "$build" --target mamedot bench_app_bare_window bench_app_text_floor >/dev/null
for p in "$app" "$bare" "$floor"; do [ -x "$p" ] || { echo "missing $p" >&2; exit 1; }; done

number=$((90 + RANDOM % 400))
display=:$number
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -S /tmp/.X11-unix/X$number ] && break; sleep 0.1; done

millis() {  # one start to the first frame, in milliseconds
  local t0 out t1
  t0=$(date +%s%N)
  out=$(DISPLAY=$display MAMEDOT_QUIT_AFTER_FIRST_SHOW=1 "$1" 2>/dev/null)
  t1=$(sed -n 's/^first frame //p' <<<"$out")
  [ -n "$t1" ] || { echo "$1 drew no frame" >&2; exit 1; }
  echo $(((t1 - t0) / 1000000))
}
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

millis "$app" >/dev/null; millis "$bare" >/dev/null; millis "$floor" >/dev/null  # warm the caches
app_times=() bare_times=() label_times=() area_times=()
for _ in $(seq "$runs"); do
  app_times+=("$(millis "$app")")
  bare_times+=("$(millis "$bare")")
  label_times+=("$(millis "$floor")")
  area_times+=("$(MAMEDOT_FLOOR_TEXT_AREA=1 millis "$floor")")
done
app_median=$(printf '%s\n' "${app_times[@]}" | median)
bare_median=$(printf '%s\n' "${bare_times[@]}" | median)
echo "mamedot:     median ${app_median} ms  (${app_times[*]})"
echo "bare window: median ${bare_median} ms  (${bare_times[*]})"
awk -v a="$app_median" -v b="$bare_median" 'BEGIN {printf "ratio: %.2f (limit 1.30)\n", a / b}'
for kind in label area; do
  declare -n times=${kind}_times
  m=$(printf '%s\n' "${times[@]}" | median)
  what="bare window + one Japanese caption"
  [ "$kind" = area ] && what="$what + one text area"
  awk -v a="$m" -v b="$bare_median" -v w="$what" 'BEGIN {printf "%s: median %s ms, %.2f times the bare window\n", w, a, a / b}'
done
