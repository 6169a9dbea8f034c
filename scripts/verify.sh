#!/usr/bin/env bash
# Runs every input of examples/verification/ through the built engine, holds
# its printed results against independent references and writes the
# verification manual docs/verification.md. Exits non-zero when a check fails.
#   scripts/verify.sh [path-to-zandor]
set -euo pipefail
cd "$(dirname "$0")/.."
engine=${1:-build/engine/driver/zandor}
if [ ! -x "$engine" ]; then
  echo "verify.sh: no engine at $engine (build the zandor target first)" >&2
  exit 1
fi
PYTHONDONTWRITEBYTECODE=1 python3 examples/verification/verify.py "$engine" docs/verification.md
