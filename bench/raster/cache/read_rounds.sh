#!/usr/bin/env bash
# The 1 GiB image over a 512 MiB budget against libvips in interleaved rounds, for a machine
# whose load swings: each round runs the tile-cache benchmark (coded and raw swap) and then
# libvips's avg over the same image written once beforehand, and prints the load, the read
# alone (the read less the benchmark's own checksums), the fill and read less the benchmark's
# own painting and checksums, and the ratios to libvips; then the medians. Arguments: the
# benchmark program, the number of rounds (default 5) and a folder with about 2 GiB free
# (default $TMPDIR). Needs libvips-tools and GNU time.
set -euo pipefail
program=$1
rounds=${2:-5}
folder=$(mktemp -d "${3:-${TMPDIR:-/tmp}}/read-rounds.XXXXXX")
trap 'rm -rf "$folder"' EXIT
mkdir -p "$folder/swap"
vips black "$folder/black.v" 18918 18918 --bands 3
vips linear "$folder/black.v" "$folder/filled.v" "1 1 1" "10 20 30" --uchar >/dev/null
rm -f "$folder/black.v"
vips_make=$( { /usr/bin/time -f %e vips black "$folder/b.v" 18918 18918 --bands 3; } 2>&1)
vips_fill=$( { /usr/bin/time -f %e vips linear "$folder/b.v" "$folder/f.v" "1 1 1" "10 20 30" \
  --uchar >/dev/null; } 2>&1)
rm -f "$folder/b.v" "$folder/f.v"
counter() { sed -E "s/.* $1=([0-9.e+-]+).*/\1/"; }
printf '%5s %6s | %8s %8s %8s %6s | %9s %9s %6s | %8s %8s\n' round load coded raw vips_avg \
  ratio coded_all vips_all ratio coded/raw peak_MiB
for ((r = 1; r <= rounds; ++r)); do
  load=$(cut -d' ' -f1 /proc/loadavg)
  out=$(LIMNER_SWAP_DIR="$folder/swap" "$program" --benchmark_filter=TwiceTheBudget 2>/dev/null)
  coded=$(grep 'compress:1' <<<"$out")
  raw=$(grep 'compress:0' <<<"$out")
  avg=$( { /usr/bin/time -f %e vips avg "$folder/filled.v" >/dev/null; } 2>&1)
  awk -v r="$r" -v load="$load" -v avg="$avg" -v make="$vips_make" -v fill="$vips_fill" \
    -v cf="$(counter fill_s <<<"$coded")" -v cr="$(counter read_s <<<"$coded")" \
    -v cof="$(counter own_fill_s <<<"$coded")" -v cor="$(counter own_read_s <<<"$coded")" \
    -v rf="$(counter fill_s <<<"$raw")" -v rr="$(counter read_s <<<"$raw")" \
    -v ror="$(counter own_read_s <<<"$raw")" -v rof="$(counter own_fill_s <<<"$raw")" \
    -v peak="$(counter peak_rss_MiB <<<"$coded")" 'BEGIN {
      coded = cr - cor; raw = rr - ror; all = cf + cr - cof - cor; vall = make + fill + avg
      printf "%5d %6s | %8.3f %8.3f %8.3f %6.2f | %9.3f %9.3f %6.2f | %8.2f %8.1f\n", r, load,
        coded, raw, avg, coded / avg, all, vall, all / vall, (cf + cr) / (rf + rr), peak }'
done | tee "$folder/rounds.txt"
echo "medians:"
for column in 4 5 6 7 9 10 11 13 14; do
  awk -v c="$column" '{ print $c }' "$folder/rounds.txt" | sort -g |
    awk '{ v[NR] = $1 } END { printf "%s ", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
done
echo "(coded raw vips_avg ratio coded_all vips_all ratio coded/raw peak)"
