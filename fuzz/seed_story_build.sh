#!/bin/sh
# Seeds the page builder's fuzzer with every demo page: its page file, a NUL byte, its auto-play file.
# Usage: seed_story_build.sh ASSETS CORPUS
assets=$1
corpus=$2
mkdir -p "$corpus"
for page in "$assets"/story0_*_en/story*_data.json; do
  [ -f "$page" ] || continue
  auto=${page%_data.json}_auto.json
  seed="$corpus/seed-$(basename "$(dirname "$page")")-$(basename "$page" .json)"
  { cat "$page"; printf '\000'; [ -f "$auto" ] && cat "$auto"; } > "$seed"
done
