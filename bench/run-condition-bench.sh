#!/usr/bin/env bash
# The kriging system's condition check: what it costs and what it refuses.
#
#   bench/run-condition-bench.sh [build folder]        (default: build/)
#
# Builds KestroEngine, kriging_condition_bench and kriging_conditions in the
# build folder, then
# 1. runs kriging_condition_bench three times: the time to build, factorise,
#    invert and check one kriging system with a new neighbourhood, against
#    the check alone (the scaled 1-norms of the matrix and of its inverse),
#    at MAXPTS 30 and 100;
# 2. krigs the example field (examples/soil_carbon.txt, the 51 x 51 grid of
#    0..1000 at 20, ordinary punctual kriging of the 100 nearest data) with
#    the Gaussian model that the workbench fits to it (C1 0.1588, range
#    354.6) and nuggets of 10% of that sill down to none: for each, the range
#    of the systems' condition numbers (kriging_conditions), the points the
#    engine fails, and the largest differences of the others from gstat's
#    krige() on the same job (installed when missing, bench/install-gstat.sh).
# Files are left in <build>/condition-bench/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/prepare-bench.sh"
prepare_bench "${1:-}" KestroEngine kriging_condition_bench kriging_conditions

work="$build/condition-bench"
rm -rf "$work"
mkdir -p "$work"
cd "$work"

echo "The check's cost (load average $(cut -d ' ' -f 1-3 /proc/loadavg)):"
for run in 1 2 3; do "$build/bin/kriging_condition_bench"; done
echo

cp "$root/examples/soil_carbon.txt" .
C1=0.1588 A1=354.6 MAXPTS=100
for ((row = 0; row <= 50; row++)); do
  for ((column = 0; column <= 50; column++)); do echo "$((20 * column)) $((1000 - 20 * row))"; done
done > grid.txt

# Points the engine failed, points gstat gave NA, and the largest |ours - gstat| of prediction and standard
# error over the points both kriged (gstat writes NA where it finds its
# system singular), for kriged output $1 and gstat's output $2.
compare() {
  tail -n +2 "$1" | paste -d ' ' - "$2" | awk '
    function abs(v) { return v < 0 ? -v : v }
    { if ($6 == "NA") gstatNa++
      if ($4 == -99) failed++
      if ($4 == -99 || $6 == "NA") next
      p = abs($4 - $6); s = abs($5 - $7); if (p > pm) pm = p; if (s > sm) sm = s }
    END { printf "%d %d %.1e %.1e\n", failed, gstatNa, pm, sm }'
}

echo "Example field, Gaussian model (C1 $C1, range $A1), the $MAXPTS nearest data, 2601 points:"
printf '%10s | %-30s | %6s | %8s | %10s | %10s\n' \
  "nugget" "conditions of the systems" failed "gstat NA" "pred diff" "SE diff"
for fraction in 0.1 0.01 0.001 0.0001 0.00001 0; do
  C0=$(awk -v f="$fraction" -v c="$C1" 'BEGIN { printf "%.9g", f * c }')
  bench_control "Gaussian model, nugget $C0" soil_carbon.txt "$C0" dstinc=20 jsetint=1 xlint=0 xhint=1000 ylint=0 \
    yhint=1000 jsetrad=0 minpts=10 maxpts="$MAXPTS" modtyp=3 CO="$C0" C1="$C1" A1="$A1" igrids=0 > "control_$C0.txt"
  conditions=$("$build/bin/kriging_conditions" soil_carbon.txt "$MAXPTS" 3 "$C0" "$C1" "$A1" |
               sed 's/^[0-9]* systems: condition //; s/ (smallest)//; s/ (median)//; s/ (largest);.*//')
  KESTRO_HEADLESS=1 "$build/bin/KestroEngine" "control_$C0.txt" > "stdout_$C0.txt" 2>&1 || true
  Rscript "$root/bench/gstat_krige.R" soil_carbon.txt grid.txt "gstat_$C0.txt" "$MAXPTS" Inf "$C0" "$C1" "$A1" Gau \
    > /dev/null 2>&1
  read -r failed gstatNa predDiff seDiff < <(compare "kriged_$C0.txt" "gstat_$C0.txt")
  printf '%9s%% | %-30s | %6s | %8s | %10s | %10s\n' "$(awk -v f="$fraction" 'BEGIN { printf "%g", 100 * f }')" \
    "$conditions" "$failed" "$gstatNa" "$predDiff" "$seDiff"
done
echo
echo "conditions: smallest, median, largest scaled 1-norm condition number; the engine fails a"
echo "system above 2^24 = 16777216. diff: largest |ours - gstat| over the points both kriged."
echo "Files: $work"
