#!/usr/bin/env bash
# Measures the merge kernels and the compositor of this tree against another tree of the project
# (a worktree of an older commit), both built alike (Release, the same compiler): the kernels'
# machine code compared entry by entry, instructions counted under callgrind, and times taken in
# turns, each round pinned to one core. Prints the tables of compare_builds.py.
#   compare_base.sh BASE_TREE [ROUNDS]   (results and the programs measured in build/compare/)
set -euo pipefail
here=$(cd "$(dirname "$0")/../../.." && pwd)
base=$(cd "$1" && pwd)
rounds=${2:-24}
out="$here/build/compare"
tool="$here/bench/raster/kernels/compare_builds.py"
bash "$here/scripts/setup.sh" valgrind libpixman-1-dev
mkdir -p "$out/bin"

# Builds the tree's merge kernel and compositor benchmarks and copies them to $out/bin as
# merge_SIDE and composite_SIDE (the programs have had other names in older trees).
build() {
  local tree=$1 side=$2 build="$1/build/bench" merge composite
  cmake -S "$tree" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLIMNER_BENCH=ON >/dev/null
  merge=bench_raster_merge_kernels composite=bench_raster_composite
  grep -q "^build bin/$merge:" "$build/build.ninja" || merge=bench_raster
  grep -q "^build bin/$composite:" "$build/build.ninja" || composite=bench_composite
  cmake --build "$build" -j4 --target "$merge" "$composite"
  cp "$build/bin/$merge" "$out/bin/merge_$side"
  cp "$build/bin/$composite" "$out/bin/composite_$side"
}
build "$base" old
build "$here" new

tables=g_mergeTableGrayExact=gray,g_mergeTableGray=gray_first,g_channelMergeTable=channel
tables+=,g_mergeTableBgrExact=bgr,g_mergeTableBgr=bgr_first,g_mergeTableLabExact=lab
tables+=,g_mergeTableCmykExact=cmyk,g_mergeTableCmyk=cmyk_first,g_mergeTableBits=bits
python3 "$tool" code "$out/bin/merge_old" "$out/bin/merge_new" "$out/merge" --tables "$tables"
python3 "$tool" count "$out/bin/merge_old" "$out/bin/merge_new" "$out/merge" --filter Merge/
python3 "$tool" count "$out/bin/composite_old" "$out/bin/composite_new" "$out/composite" \
  --filter Limner --per-case --caller '_ZN12_GLOBAL__N_19CompositeERN9benchmark5State'
python3 "$tool" time "$out/bin/merge_old" "$out/bin/merge_new" "$out/merge" --rounds "$rounds" \
  --min-time 0.005 --filter Merge/
python3 "$tool" time "$out/bin/composite_old" "$out/bin/composite_new" "$out/composite" \
  --rounds "$rounds" --min-time 0.2 --filter Limner
python3 "$tool" report "$out/merge" --group-depth 2
python3 "$tool" report "$out/composite" --group-depth 1 \
  --callee _Z12ImgCompositeP11DrawContextP11ImageHeaderiiiiPK5RectLS2_iiiiS5_j
