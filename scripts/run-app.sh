#!/usr/bin/env bash
# Installs what is missing, builds Dravonel and starts it on the sample catalogue.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target dravonel
exec "$root/build/bin/dravonel"
