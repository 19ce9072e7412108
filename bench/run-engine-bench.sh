#!/usr/bin/env bash
# Times KestroEngine against gstat's krige() on the same jobs, in one run.
#
#   bench/run-engine-bench.sh [build folder]        (default: build/)
#
# Installs gstat when it is missing (bench/install-gstat.sh), builds
# KestroEngine and make_bench_data in the build folder, and writes the inputs
# (fixed seed, the same files every time): 20,000 and 80,000 scattered points
# of a smooth field plus noise in a 10 km square and a grid file of 200 x 200
# prediction points. Each job is ordinary punctual kriging with a spherical
# model (C0 0.01, C1 1, range 4000 m) and the MAXPTS nearest data within the
# radius (gstat: nmax = MAXPTS, maxdist = radius). For each job it prints
# gstat's krige() time, the engine's wall time on one thread (KESTRO_THREADS=1)
# and on every processor it may use, the ratios, and the largest relative
# differences from gstat's predictions and standard errors (|ours - gstat| /
# max(|gstat|, 0.1)); points whose MAXPTS-th and next nearest data lie at the
# same distance (bench/neighbour_ties.cpp) are counted apart, since which of
# the two joins is a matter of tie-breaking. The two engine runs must give the
# same bytes.
#
# BENCH_RADIUS (default 1000) sets the search radius; BENCH_JOBS the jobs, as
# "data:MAXPTS" pairs (default "20000:100 20000:30 80000:100 80000:30").
# Files are left in <build>/engine-bench/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/prepare-bench.sh"
prepare_bench "${1:-}" KestroEngine make_bench_data neighbour_ties

C0=0.01 C1=1 A1=4000 MINPTS=10
# Distances this close count as a tie: the engine keeps coordinates of up to
# 10 km as 32-bit reals, about 1 mm apart.
TIE=0.002
RADIUS=${BENCH_RADIUS:-1000}
JOBS=${BENCH_JOBS:-"20000:100 20000:30 80000:100 80000:30"}

work="$build/engine-bench"
rm -rf "$work"
mkdir -p "$work"
cd "$work"

seconds() { date +%s.%N; }

# Runs the engine on control file $1 with KESTRO_THREADS=$2 (empty: unset); prints its wall time.
engine() {
  local start end
  start=$(seconds)
  # More than 5000 data: the engine asks whether to use a local variogram; "n" keeps the global one.
  if ! echo n | env ${2:+KESTRO_THREADS=$2} KESTRO_HEADLESS=1 "$build/bin/KestroEngine" "$1" > "stdout.txt" 2>&1; then
    echo "KestroEngine failed on $1; see $work/stdout.txt" >&2
    exit 1
  fi
  end=$(seconds)
  echo "$end - $start" | bc -l
}

# Largest relative differences of the kriged output $1 from gstat's output $2
# over the points not marked in $3 (tied neighbourhoods), then the number of
# marked points and the largest difference there:
# "prediction standard-error ties tied-prediction tied-standard-error".
differences() {
  tail -n +2 "$1" | paste -d ' ' - "$2" "$3" | awk '
    function rel(a, b) { d = a - b; if (d < 0) d = -d; m = b < 0 ? -b : b; if (m < 0.1) m = 0.1; return d / m }
    { p = rel($4, $6); s = rel($5, $7); n++
      if ($8 == 1) { t++; if (p > tp) tp = p; if (s > ts) ts = s; next }
      if (p > pm) pm = p; if (s > sm) sm = s }
    END { if (n == 0) { print "no records"; exit 1 } printf "%.1e %.1e %d %.1e %.1e\n", pm, sm, t, tp, ts }'
}

"$build/bin/make_bench_data" data_20000.txt grid.txt 20000 200 10000
"$build/bin/make_bench_data" data_80000.txt grid_80000.txt 80000 200 10000
cmp -s grid.txt grid_80000.txt || { echo "the two grids differ" >&2; exit 1; }
processors=$(nproc)

echo "KestroEngine against gstat $(Rscript -e 'cat(as.character(packageVersion("gstat")))' 2>/dev/null):"
echo "40000 grid-file points, radius $RADIUS, spherical ($C0, $C1, $A1), ordinary punctual kriging"
echo "$processors processors; load average at the start: $(cut -d ' ' -f 1-3 /proc/loadavg)"
echo
printf '%7s %6s | %8s %8s %8s | %9s %9s %8s | %10s %10s | %5s %10s %10s\n' \
  data MAXPTS "gstat s" "1 thr s" "all s" "1 thr/g" "all/g" speedup "pred diff" "SE diff" \
  ties "pred diff" "SE diff"
for job in $JOBS; do
  data=${job%%:*} maxpts=${job##*:}
  name="${data}_$maxpts"
  bench_control "Engine benchmark $name" "data_$data.txt" "$name" nest=10 dstinc=50 jsetint=0 jsetrad=1 \
    radius="$RADIUS" minpts="$MINPTS" maxpts="$maxpts" modtyp=1 isearch=0 CO="$C0" C1="$C1" A1="$A1" igrids=1 \
    gridfile="'grid.txt'" > "control_$name.txt"
  gstat=$(Rscript "$root/bench/gstat_krige.R" "data_$data.txt" grid.txt "gstat_$name.txt" \
            "$maxpts" "$RADIUS" "$C0" "$C1" "$A1")
  one=$(engine "control_$name.txt" 1)
  mv "kriged_$name.txt" "kriged_${name}_1.txt"
  all=$(engine "control_$name.txt" "")
  if ! cmp -s "kriged_$name.txt" "kriged_${name}_1.txt"; then
    echo "the kriged output of $name differs between one thread and all" >&2
    exit 1
  fi
  "$build/bin/neighbour_ties" "data_$data.txt" grid.txt "$maxpts" "$RADIUS" "$TIE" > "ties_$name.txt"
  read -r predDiff seDiff ties tiedPred tiedSe < <(differences "kriged_$name.txt" "gstat_$name.txt" "ties_$name.txt")
  printf '%7s %6s | %8.2f %8.2f %8.2f | %9.2f %9.2f %8.1f | %10s %10s | %5s %10s %10s\n' "$data" "$maxpts" \
    "$gstat" "$one" "$all" "$(echo "$one / $gstat" | bc -l)" "$(echo "$all / $gstat" | bc -l)" \
    "$(echo "$one / $all" | bc -l)" "$predDiff" "$seDiff" "$ties" "$tiedPred" "$tiedSe"
done
echo
echo "load average at the end: $(cut -d ' ' -f 1-3 /proc/loadavg)"
echo "gstat s: krige() alone; 1 thr s and all s: the whole engine run (KESTRO_THREADS=1, then unset)"
echo "diff: largest |ours - gstat| / max(|gstat|, 0.1) over the points whose MAXPTS-th and next"
echo "nearest datum are more than $TIE apart (and none is that close to the radius); ties: the"
echo "other points, where the two programs may take different data of the same distance"
echo "Files: $work"
