#!/usr/bin/env bash
# Fails on any #include that runs against the layering: app/tools -> sandbox -> content -> game
# subsystems -> engine, and inside the engine core -> input, routine -> scene -> frame -> render,
# physics, audio, ads -> ui -> app. A file may include its own layer and the ones below it; tests
# and benchmarks may include anything. One shared include root cannot check this, so this does.
set -euo pipefail
cd "$(dirname "$0")/../.."

rank() {
  case "$1" in
    engine/core/*) echo 0 ;;
    engine/input/* | engine/routine/*) echo 1 ;;
    engine/scene/*) echo 2 ;;
    engine/frame/*) echo 3 ;;
    engine/render/* | engine/physics/* | engine/audio/* | engine/ads/*) echo 4 ;;
    engine/ui/*) echo 5 ;;
    engine/app/*) echo 6 ;;
    engine/*) echo 9 ;;  # a new engine folder: place it in the order above
    config/* | game/* | player/* | generation/* | bodies/* | enemies/* | save/* | shop/* | ads/*) echo 10 ;;
    content/*) echo 20 ;;
    sandbox/*) echo 25 ;;
    app/* | tools/*) echo 30 ;;
    *) echo 99 ;;
  esac
}

mapfile -t files < <(git ls-files '*.h' '*.cpp' 2>/dev/null |
                     grep -Ev '^(tests|bench)/' || true)
bad=0
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  from=$(rank "$f")
  [ "$from" = 99 ] && continue
  while IFS=: read -r line target; do
    to=$(rank "$target")
    [ "$to" = 99 ] && continue
    if [ "$to" -gt "$from" ] || { [ "$from" = 9 ] || [ "$to" = 9 ]; }; then
      echo "$f:$line: includes \"$target\", which is above it in the layering" >&2
      bad=1
    fi
  done < <(grep -n '^#include "' "$f" | sed -E 's/^([0-9]+):#include "([^"]+)".*/\1:\2/')
done
exit $bad
