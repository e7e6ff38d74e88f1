#!/usr/bin/env bash
# ./test --web: builds the browser version, then plays it in headless Chromium as a phone shows it
# (tests/web/browser_test.js).
set -euo pipefail
source "$(dirname "$0")/env.sh"
"$root/scripts/web/build.sh"
# The browser driver comes from the npm registry, once, into build-web/node.
if ! command -v npm >/dev/null; then
  "$root/scripts/install-deps.sh" <(printf 'nodejs\nnpm\n')
fi
node_dir="$web/node"
if [[ ! -d "$node_dir/node_modules/puppeteer-core" || "$root/tests/web/package.json" -nt "$node_dir/package.json" ]]; then
  mkdir -p "$node_dir"
  cp "$root/tests/web/package.json" "$node_dir/package.json"
  (cd "$node_dir" && npm install --no-audit --no-fund --loglevel=error >/dev/null)
fi
TARN_WEB_NODE_MODULES="$node_dir/node_modules" node "$root/tests/web/browser_test.js" "$web/game" \
  "$root/tests/fixtures/golden/screens/home_phone.png"
