#!/bin/sh
# Runs every fuzz target for SECONDS seconds, up to JOBS at a time, each in its own corpus folder
# seeded from the generated content (ASSETS) and from the checked-in seeds; prints one line per
# target with its executions and whether it crashed, and exits non-zero when one did.
# Usage: fuzz/run.sh BUILD ASSETS SECONDS [JOBS]
set -eu
# The find patterns below must reach find unexpanded.
set -f
one=
if [ "$1" = "--one" ]; then
    shift
    one=$5
fi
build=$1 assets=$2 seconds=$3 jobs=${4:-4}
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out="$build/fuzz-runs"
mkdir -p "$out"

# target, binary, dictionary, checked-in seeds, generated files that seed it (find patterns)
targets="
skeleton-json|skeleton/fuzz/fuzz-skeleton-json|$root/skeleton/fuzz/skeleton_json.dict|$root/skeleton/fuzz/corpus/json|-name *.json ! -name strings.json -size -64k
atlas|skeleton/fuzz/fuzz-atlas||$root/skeleton/fuzz/corpus/atlas|-name *.atlas
sheet-plist|fuzz/fuzz-sheet-plist|$here/plist.dict|$here/corpus/sheet-plist|-name *.plist
animation-plist|fuzz/fuzz-animation-plist|$here/plist.dict|$here/corpus/animation-plist|-name *.plist -size -4k
string-table|fuzz/fuzz-string-table|$here/plist.dict|$here/corpus/string-table|-name *.xml
strings-json|fuzz/fuzz-strings-json|$here/json.dict|$here/corpus/strings-json|-name strings.json
init-reply|fuzz/fuzz-init-reply|$here/json.dict|$here/corpus/init-reply|-path */server/*.json
settings|fuzz/fuzz-settings|$here/json.dict|$here/corpus/settings|-name settings*.json
sound-facts|fuzz/fuzz-sound-facts||$here/corpus/sound-facts|( -name *.mp3 -o -name *.wav ) -size -12k
story-page|Classes/fuzz/fuzz-story-page|$root/Classes/fuzz/story.dict|$root/Classes/fuzz/corpus/page|-name story*_data.json
story-auto|Classes/fuzz/fuzz-story-auto|$root/Classes/fuzz/story.dict|$root/Classes/fuzz/corpus/auto|-name story*_auto.json
"

run_one() {
    name=$1 binary=$2 dict=$3 seeds=$4 pattern=$5
    corpus="$out/corpus-$name"
    mkdir -p "$corpus"
    # Generated files seed the corpus once; the fuzzer's own finds are kept between runs.
    if [ -z "$(ls -A "$corpus")" ] && [ -d "$assets" ]; then
        # shellcheck disable=SC2086
        find "$assets" -type f $pattern 2>/dev/null | head -n 200 | while read -r f; do
            cp "$f" "$corpus/$(echo "$f" | tr '/' '_')"
        done
    fi
    set -- "$build/$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$out/$name-"
    [ -n "$dict" ] && set -- "$@" -dict="$dict"
    # The time cap: a target that hangs past its time is stopped and counted as failed.
    status=0
    timeout $((seconds + 120)) "$@" "$corpus" "$seeds" > "$out/$name.log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$name.log" | tail -n 1)
    echo "fuzz-$name: ${runs:-?} executions, $( [ $status -eq 0 ] && echo "no crash" || echo "FAILED (status $status, see $out/$name.log)")"
    return $status
}

# One target, when called by the loop below.
if [ -n "$one" ]; then
    IFS='|' read -r name binary dict seeds pattern <<LINE
$one
LINE
    run_one "$name" "$binary" "$dict" "$seeds" "$pattern"
    exit
fi

echo "$targets" | grep -v '^$' > "$out/targets"
# Up to $jobs targets at once; each line of the summary comes as its target ends.
if ! tr '\n' '\0' < "$out/targets" | xargs -0 -P "$jobs" -n 1 sh "$0" --one "$build" "$assets" "$seconds" "$jobs"; then
    echo "fuzz: some target failed (logs in $out)"
    exit 1
fi
echo "fuzz: every target ran ${seconds}s without a crash"
