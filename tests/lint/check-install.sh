#!/usr/bin/env bash
# The installed layout runs wherever it is copied and reads the assets beside it, not the source
# tree's: installs the build into a scratch prefix, moves it, and starts the copy.
set -euo pipefail
build="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
mv "$scratch/prefix" "$scratch/moved"
game="$scratch/moved/bin/orbitfall"
unset ORBITFALL_ASSETS_DIR
cd /
"$game" --headless --frames 1 --data-dir "$scratch/data" --config-dir "$scratch/data" >/dev/null
# Proof that the copy's assets are the ones read: break one and look for its path in the message.
assets="$scratch/moved/share/orbitfall/assets"
sed -i 's/"scale": 1.4/"scale": 1e400/' "$assets/player.json"
if out="$("$game" --headless --frames 1 --data-dir "$scratch/data" --config-dir "$scratch/data" 2>&1)"; then
  echo "the copy started with a broken asset of its own"; exit 1
fi
grep -qF "$assets/player.json: player.scale:" <<<"$out" || { echo "$out"; exit 1; }
echo "installed copy runs from $scratch/moved with its own assets"
