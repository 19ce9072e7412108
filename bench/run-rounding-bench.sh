#!/usr/bin/env bash
# Kriging systems that their 32-bit variogram values cannot carry: what the
# check of each point's rounding costs on sound runs, and how the engine now
# agrees with gstat's 64-bit solutions.
#
#   BENCH_BEFORE=<engine built before the check> bench/run-rounding-bench.sh [build folder]
#
# 1. Cost (only with BENCH_BEFORE and valgrind): the instructions of a whole
#    headless run on one thread (valgrind --tool=callgrind), the engine
#    benchmark's 20,000 data (bench/make_bench_data) and the first 4,000 points
#    of its grid file, spherical model (C0 0.01, C1 1, range 4000 m), radius
#    1000 m, MAXPTS 30 and 100, for BENCH_BEFORE and for the built engine; the
#    kriged outputs must be the same bytes.
# 2. Agreement with gstat's krige() (installed when missing) on the same jobs:
#    the example field with a Gaussian model (C0 0, C1 0.18, A1 450) from the 5
#    nearest data on a 21 x 21 grid; sp's meuse data, log(zinc), Gaussian C1 0.6,
#    A1 500 with nuggets of 0.017% and 0.001% of the sill, 100 nearest, on the
#    meuse grid; meuse with 40% of its points repeated within 0.1 m and the
#    exponential model gstat fits to it, 100 and 200 nearest; the example field
#    with an exponential range 100 times its side (C1 18, A1 1E5), 100 nearest;
#    sic2004's training data with the Gaussian model gstat fits and a nugget of
#    0.01% of the sill, 300 nearest (bench/rounding_cases.R writes these
#    inputs). For each: points off gstat by more than 1e-4 of the data's range
#    (prediction or standard error), the largest difference in that unit,
#    points failed (-99), gstat's NA, and the points left out because their
#    MAXPTS-th and next nearest data tie (bench/neighbour_ties); then the same
#    against a long-double solve of each point (bench/long_double_kriging, which
#    merges records at one location as the engine does). With BENCH_BEFORE the
#    same for the engine before the check.
# Files are left in <build>/rounding-bench/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/prepare-bench.sh"
prepare_bench "${1:-}" KestroEngine make_bench_data neighbour_ties long_double_kriging

work="$build/rounding-bench"
rm -rf "$work"
mkdir -p "$work"
cd "$work"
engines=("$build/bin/KestroEngine")
names=(now)
if [ -n "${BENCH_BEFORE:-}" ]; then
  engines+=("$BENCH_BEFORE")
  names+=(before)
fi

# ---------------------------------------------------------------- 1. cost
if [ -n "${BENCH_BEFORE:-}" ] && command -v valgrind > /dev/null; then
  "$build/bin/make_bench_data" data_20000.txt grid_all.txt 20000 200 10000
  head -n 4000 grid_all.txt > grid4000.txt
  echo "Instructions of a whole run (callgrind, one thread, 20,000 data, 4,000 points):"
  printf '%7s | %14s | %14s | %6s | %s\n' MAXPTS before now more "same bytes"
  for maxpts in 30 100; do
    bench_control "Rounding cost $maxpts" data_20000.txt "cost$maxpts" nest=10 dstinc=50 jsetint=0 jsetrad=1 \
      radius=1000 minpts=10 maxpts="$maxpts" modtyp=1 isearch=0 CO=0.01 C1=1 A1=4000 igrids=1 \
      gridfile="'grid4000.txt'" > "cost$maxpts.txt"
    counts=()
    for k in 1 0; do
      echo n | KESTRO_THREADS=1 KESTRO_HEADLESS=1 valgrind --tool=callgrind --callgrind-out-file=/dev/null \
        "${engines[$k]}" "cost$maxpts.txt" > /dev/null 2> "valgrind_${names[$k]}.txt"
      counts+=("$(sed -n 's/.*I *refs: *//p' "valgrind_${names[$k]}.txt" | tr -d ,)")
      mv "kriged_cost$maxpts.txt" "kriged_cost${maxpts}_${names[$k]}.txt"
    done
    same=$(cmp -s "kriged_cost${maxpts}_before.txt" "kriged_cost${maxpts}_now.txt" && echo yes || echo NO)
    printf '%7s | %14s | %14s | %5.1f%% | %s\n' "$maxpts" "${counts[0]}" "${counts[1]}" \
      "$(echo "100 * (${counts[1]} - ${counts[0]}) / ${counts[0]}" | bc -l)" "$same"
  done
  echo
fi

# ---------------------------------------------------------------- 2. gstat
Rscript "$root/bench/rounding_cases.R"
cp "$root/examples/soil_carbon.txt" example.txt
for ((row = 0; row <= 20; row++)); do
  for ((column = 0; column <= 20; column++)); do echo "$((50 * column)) $((1000 - 50 * row))"; done
done > example_grid.txt
range() { awk 'NR > 1 { if (n++ == 0 || $3 < lo) lo = $3; if (n == 1 || $3 > hi) hi = $3 } END { print hi - lo }' "$1"; }

# compare KRIGED GSTAT TIES RANGE: off worst failed gstat-NA ties
compare() {
  tail -n +2 "$1" | paste -d ' ' - "$2" "$3" | awk -v R="$4" '
    function abs(v) { return v < 0 ? -v : v }
    { if ($8 == 1) { t++; next } if ($4 == -99) { f++; next } if ($6 == "NA") { na++; next }
      p = abs($4 - $6); s = abs($5 - $7); m = p > s ? p : s; if (m > 1e-4 * R) off++; if (m > w) w = m }
    END { printf "%d %.2g %d %d %d\n", off, w / R, f, na, t }'
}

# job NAME DATA GRID MAXPTS MODEL(gstat) MODTYP C0 C1 A1
job() {
  local name=$1 data=$2 grid=$3 maxpts=$4 model=$5 modtyp=$6 C0=$7 C1=$8 A1=$9 k
  local R
  R=$(range "$data")
  bench_control "$name" "$data" "$name" nest=10 dstinc=50 jsetint=0 jsetrad=1 radius=1e9 minpts=1 \
    maxpts="$maxpts" modtyp="$modtyp" isearch=0 CO="$C0" C1="$C1" A1="$A1" igrids=1 gridfile="'$grid'" \
    > "control_$name.txt"
  Rscript "$root/bench/gstat_krige.R" "$data" "$grid" "gstat_$name.txt" "$maxpts" Inf "$C0" "$C1" "$A1" "$model" \
    > /dev/null
  "$build/bin/neighbour_ties" "$data" "$grid" "$maxpts" 1e9 0.002 > "ties_$name.txt"
  "$build/bin/long_double_kriging" "$data" "$grid" "reference_$name.txt" "$maxpts" "$model" "$C0" "$C1" "$A1"
  for k in "${!engines[@]}"; do
    echo n | KESTRO_HEADLESS=1 "${engines[$k]}" "control_$name.txt" > "stdout_${name}_${names[$k]}.txt" 2>&1 || true
    if [ -f "kriged_$name.txt" ]; then
      mv "kriged_$name.txt" "kriged_${name}_${names[$k]}.txt"
      read -r off worst failed na ties < <(compare "kriged_${name}_${names[$k]}.txt" "gstat_$name.txt" \
                                                   "ties_$name.txt" "$R")
      read -r loff lworst _ lna _ < <(compare "kriged_${name}_${names[$k]}.txt" "reference_$name.txt" \
                                              "ties_$name.txt" "$R")
    else
      off=- worst=- failed=all na=- ties=- loff=- lworst=- lna=-
    fi
    printf '%-28s %-6s | %5s | %8s | %6s | %5s | %4s | %5s | %8s | %4s\n' "$name" "${names[$k]}" "$off" "$worst" \
      "$failed" "$na" "$ties" "$loff" "$lworst" "$lna"
  done
}

read -r cC0 cC1 cA1 < clustered_model.txt
read -r sC0 sC1 sA1 < sic_model.txt
echo "Against gstat $(Rscript -e 'cat(as.character(packageVersion("gstat")))' 2>/dev/null):"
printf '%-28s %-6s | %5s | %8s | %6s | %5s | %4s | %5s | %8s | %4s\n' job engine off worst failed "g NA" ties \
  "L off" "L worst" "L NA"
job example_gau_5 example.txt example_grid.txt 5 Gau 3 0 0.18 450
job meuse_gau_0.017 meuse.txt meuse_grid.txt 100 Gau 3 0.0001 0.6 500
job meuse_gau_0.001 meuse.txt meuse_grid.txt 100 Gau 3 0.000006 0.6 500
job clustered_exp_100 clustered.txt meuse_grid.txt 100 Exp 2 "$cC0" "$cC1" "$cA1"
job clustered_exp_200 clustered.txt meuse_grid.txt 200 Exp 2 "$cC0" "$cC1" "$cA1"
job example_exp_long example.txt example_grid.txt 100 Exp 2 0 18 100000
job sic_gau_0.01 sic.txt sic_grid.txt 300 Gau 3 "$sC0" "$sC1" "$sA1"
echo
echo "off: points whose prediction or standard error is more than 1e-4 of the data's range from gstat's;"
echo "worst: the largest such difference, in that unit; failed: -99 (or every point when the run stopped);"
echo "ties: points left out, their MAXPTS-th and next datum within 2 mm (either program may take either)."
echo "L: the same against the long-double solve (NA: singular even there)."
echo "Files: $work"
