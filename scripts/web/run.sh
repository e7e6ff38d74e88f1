#!/usr/bin/env bash
# ./run --web: builds the browser version and serves it on 127.0.0.1 (TARN_WEB_PORT, default 8080).
set -euo pipefail
source "$(dirname "$0")/env.sh"
"$root/scripts/web/build.sh"
exec python3 "$root/scripts/web/serve.py" --port "${TARN_WEB_PORT:-8080}" "$web/game"
