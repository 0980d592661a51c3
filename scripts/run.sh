#!/usr/bin/env bash
# Installs what is missing, builds Mamedot and starts the desktop app.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target mamedot
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. To run Mamedot on a machine without one, use a virtual display:" >&2
  echo "  xvfb-run -a -s '-screen 0 1280x800x24' bash scripts/run.sh" >&2
  echo "or, once built, xvfb-run -a -s '-screen 0 1280x800x24' build/dev/app/mamedot" >&2
  exit 1
fi
exec build/dev/app/mamedot
