#!/usr/bin/env bash
# The long reliability runs, on demand (CI runs the short forms in the suite):
#   tools/reliability.sh [kill|fuzz|all] [--short]
# kill: the kill test with 10 000 kills (EXAMYEAR_KILLS overrides; 200 with
#       --short), release build.
# fuzz: every libFuzzer target of the fuzz preset for FUZZ_SECONDS each
#       (3600; 30 with --short), JOBS targets at once (all cores), inputs up to 1 MiB,
#       seeded from the shipped content, with the dictionaries of fuzz/dict;
#       the corpus grows in build/fuzz/corpus/<target>. A crash is minimised
#       into fuzz/regressions/<target>/ (replayed by the test
#       FuzzRegressions.*) and the run fails.
# Prints the figures docs/RELIABILITY.md reports.
set -euo pipefail
cd "$(dirname "$0")/.."
what="${1:-all}"
short=0
[ "${2:-}" = "--short" ] || [ "${1:-}" = "--short" ] && short=1
[ "$what" = "--short" ] && what=all
jobs="${JOBS:-$(nproc)}"

run_kill() {
  local kills="${EXAMYEAR_KILLS:-10000}"
  [ "$short" = 1 ] && kills=200
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$jobs" --target game_tests save_writer
  EXAMYEAR_KILLS="$kills" build/release/tests/game_tests --gtest_filter='DataSaveKill.*' 2>&1 | grep -E "kill test:|OK|FAILED"
}

# Seeds from the content: the tables (each behind its selector byte), a save
# file, resource names, text with tags and placeholders, timestamps, web
# answers, card texts and name-field events.
table_seeds() {
  local dir="$1" i=0
  for t in audio_bgm audio_se data_vocab data_surname data_profile data_province data_request data_mode \
           data_res data_timenode data_timeline data_buff data_effect data_task data_rank univcfg_univ; do
    local f
    f=$(ls resources/GameData/"$t".json build/release/resources/GameData/"$t".json 2>/dev/null | head -1 || true)
    [ -n "$f" ] && { printf "\\x$(printf %02x "$i")"; cat "$f"; } > "$dir/seed_$t"
    i=$((i + 1))
  done
}
# Large inputs for every target, so that depth and size faults are met from
# the first second (libFuzzer's own inputs grow slowly): 500 000 brackets,
# a 1 MB string, 1 MB of spaces, 385 KB of colour tags.
big_seeds() {
  local dir="$1"
  { printf '\x00'; head -c 500000 /dev/zero | tr '\0' '['; } > "$dir/seed_big_deep"
  { printf '\x00{"record_name":"'; head -c 1000000 /dev/zero | tr '\0' 'x'; printf '"}'; } > "$dir/seed_big_wide"
  { printf '\x64\x01'; head -c 1000000 /dev/zero | tr '\0' ' '; printf 'x'; } > "$dir/seed_big_spaces"
  { printf '\x00'; local i; for i in $(seq 1 35000); do printf '<color=red>'; done; } > "$dir/seed_big_tags"
}
seed_corpus() {
  local target="$1" dir="$2"
  mkdir -p "$dir"
  big_seeds "$dir"
  case "$target" in
    fuzz_tables|fuzz_content) table_seeds "$dir" ;;
    fuzz_save)
      printf '{"user_id":"u","fileTime":null,"backup":false,"version":0,"achievements":{},"record_privacy":true,"record_tutorial":true,"record_completed":true,"record_commented":false,"record_time":12,"record_score":612,"record_name":"\\u674e\\"\\\\","record_profilePath":"p","record_schoolName":"s"}' > "$dir/seed_save" ;;
    fuzz_resource_path)
      printf 'GameData/data_res' > "$dir/seed_table"; printf 'Textures/../../etc/passwd' > "$dir/seed_climb"
      printf '/etc/hostname' > "$dir/seed_abs" ;;
    fuzz_text)
      printf '\x00<color=#FF8800>a</color><sprite="ResIconSpriteAsset" name="math"><b>x</b>' > "$dir/seed_rich"
      printf '\x01#ff880080' > "$dir/seed_colour"; printf '\x02{0}{1}{{}}{9}' > "$dir/seed_format"
      printf '\x03查漏补缺\n还没有的科目各+{4}张' > "$dir/seed_card"; printf '\x042026-12-24 21:00:00' > "$dir/seed_time" ;;
    fuzz_layout)
      printf '\x64\x01高考倒计时，加油！+8分 word\n第二行（括号）。' > "$dir/seed_cjk"
      printf '\xc8\x03<color=#ff0000>语文</color><sprite name="math">数学 a b  c' > "$dir/seed_rich" ;;
    fuzz_card_text)
      printf '\x04\x00\x00\x00\xfd\xff\xff\xff\xff\xff\xff\x7f{0}+{3}，{1}-{4}，{{{5}}}\0Res_0001\0Res_0002\0' > "$dir/seed_card" ;;
    fuzz_web)
      printf '\x00data/t\0{"data":{"t":"1717171717123"}}' > "$dir/seed_findval"
      printf '\x01callback({"region":"河南省"});\n{x}' > "$dir/seed_braced"; printf '\x02\x01\x02\xe6\x9d' > "$dir/seed_excerpt"
      printf '\x03{"region":"河南省郑州市"}' > "$dir/seed_region"; printf '\x041717171717123' > "$dir/seed_time" ;;
    fuzz_name_input)
      printf '\x00\x06李小\x02\x03pin\x02\x00\x00\x00\x03明\x03\x00\x03\x02\x06\x08<color=red>' > "$dir/seed_typing"
      printf '\x01\x00\x40%s\x03\x06' "$(printf '长%.0s' $(seq 1 21))" > "$dir/seed_paste" ;;
  esac
}

# The dictionary of a target: JSON and content names for the readers, tags
# and text pieces for the text routines.
target_dict() {
  local target="$1" out="build/fuzz/dict/$1.dict"
  mkdir -p build/fuzz/dict
  case "$target" in
    fuzz_tables|fuzz_content|fuzz_save) cat fuzz/dict/json.dict fuzz/dict/content.dict ;;
    fuzz_web) cat fuzz/dict/json.dict fuzz/dict/tags.dict ;;
    fuzz_resource_path) printf '"GameData/"\n"Textures/"\n"../"\n"/"\n".json"\n".svg"\n"//"\n"\\x00"\n' ;;
    *) cat fuzz/dict/tags.dict ;;
  esac > "$out"
  echo "$out"
}

# One target for $seconds; crashes minimised into fuzz/regressions/<target>/.
fuzz_one() {
  local target="$1" seconds="$2"
  local corpus="build/fuzz/corpus/$target" out="build/fuzz/out/$target"
  rm -rf "$out"; mkdir -p "$corpus" "$out"
  seed_corpus "$target" "$corpus"
  local status=0
  build/fuzz/fuzz/"$target" -max_total_time="$seconds" -max_len=1048576 -timeout=10 -rss_limit_mb=2048 \
    -dict="$(target_dict "$target")" -artifact_prefix="$out/" -print_final_stats=1 "$corpus" > "$out/log.txt" 2>&1 || status=1
  {
    echo "== $target: $seconds s"
    if [ "$status" != 0 ]; then
      for crash in "$out"/crash-* "$out"/timeout-* "$out"/oom-* "$out"/leak-*; do
        [ -e "$crash" ] || continue
        mkdir -p "fuzz/regressions/$target"
        local kept="fuzz/regressions/$target/$(basename "$crash")"
        build/fuzz/fuzz/"$target" -minimize_crash=1 -max_total_time=60 -exact_artifact_path="$kept" "$crash" >/dev/null 2>&1 || true
        [ -e "$kept" ] || cp "$crash" "$kept"
        echo "   CRASH kept as $kept"
        grep -m1 -E "ERROR: |runtime error|FuzzFailure|what\(\)" "$out/log.txt" | sed 's/^/   /' || true
      done
    fi
    grep -E "stat::number_of_executed_units" "$out/log.txt" | tail -1 | sed 's/^/   /' || true
    echo "   corpus: $(ls "$corpus" | wc -l) inputs"
  } > "$out/summary.txt"
  return "$status"
}

run_fuzz() {
  local seconds="${FUZZ_SECONDS:-3600}"
  [ "$short" = 1 ] && seconds=30
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs"
  local targets=() t
  for t in fuzz/fuzz_*.cpp; do targets+=("$(basename "$t" .cpp)"); done
  # The targets side by side, at most $jobs at once (each is one process);
  # a crash fails the run.
  local failed=0 running=0
  mkdir -p build/fuzz/out
  for t in "${targets[@]}"; do
    if [ "$running" -ge "$jobs" ]; then wait -n || true; running=$((running - 1)); fi
    (if fuzz_one "$t" "$seconds"; then echo 0; else echo 1; fi > "build/fuzz/out/$t.rc") &
    running=$((running + 1))
  done
  wait
  for t in "${targets[@]}"; do
    cat "build/fuzz/out/$t/summary.txt"
    [ "$(cat "build/fuzz/out/$t.rc" 2>/dev/null)" = 0 ] || failed=1
  done
  return "$failed"
}

case "$what" in
  kill) run_kill ;;
  fuzz) run_fuzz ;;
  all) run_kill; run_fuzz ;;
  *) echo "usage: tools/reliability.sh [kill|fuzz|all] [--short]" >&2; exit 2 ;;
esac
