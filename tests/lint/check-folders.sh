#!/usr/bin/env bash
# Fails when README's folder table and the tree part ways: every tracked folder at the top level
# (hidden ones aside) and under engine/ and content/ is in the table, and every folder the table
# names holds tracked files.
set -euo pipefail
cd "$(dirname "$0")/../.."

# The table: the first code block after "## Folders". A line that starts with folder names lists
# top-level folders; an indented one names a folder inside the last top-level one above it.
named=$(awk '
  /^## Folders/ { inSection = 1; next }
  inSection && /^```/ { if (++fence == 2) exit; next }
  inSection && fence == 1 {
    if ($0 ~ /^[^ ]/) {
      for (i = 1; i <= NF && $i ~ /\/$/; i++) { top = $i; print $i }
    } else if ($0 ~ /^  [^ ]+\//) {
      print top $1
    }
  }' README.md | sed 's|/$||' | sort -u)

tracked=$(git ls-files | awk -F/ '
  NF > 1 && $1 !~ /^\./ { print $1 }
  NF > 2 && ($1 == "engine" || $1 == "content") { print $1 "/" $2 }' | sort -u)

bad=0
while read -r d; do
  echo "README.md: the folder table lacks $d/" >&2
  bad=1
done < <(comm -13 <(echo "$named") <(echo "$tracked") | grep . || true)
while read -r d; do
  echo "README.md: the folder table names $d/, which holds no tracked file" >&2
  bad=1
done < <(comm -23 <(echo "$named") <(echo "$tracked") | grep . || true)
exit $bad
