#!/usr/bin/env bash
# Times KestroEngine on a large job and checks a sample of its predictions.
#
#   bench/run-engine-bench.sh [build folder]        (default: build/)
#
# Builds KestroEngine, make_bench_data and reference_kriging in the build
# folder, writes 20,000 scattered points of a smooth field plus noise in a
# 10 km square and a grid file of 200 x 200 prediction points (fixed seed, the
# same files every time), then runs the engine headless twice: spherical model
# (C0 0.01, C1 1, range 4000 m), punctual ordinary kriging, search radius
# 1000 m (about 600 data inside), MAXPTS 100 and then 30. Prints the wall time
# of each run and the largest differences against a brute-force reference on
# 200 of the points (reference_kriging). Files are left in <build>/engine-bench/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" 2>/dev/null && pwd) || {
  echo "no build folder ${1:-$root/build}; configure one first (scripts/build.sh)" >&2
  exit 1
}
if ! built=$(cmake --build "$build" --target KestroEngine make_bench_data reference_kriging 2>&1); then
  echo "$built" >&2
  exit 1
fi

work="$build/engine-bench"
rm -rf "$work"
mkdir -p "$work"
cd "$work"
"$build/bin/make_bench_data" data.txt grid.txt 20000 200 10000

C0=.01 C1=1 A1=4000 RADIUS=1000 MINPTS=10

control() {  # control file for MAXPTS $1
  cat <<EOF | sed 's/$/\r/'
\$kcf
title= 'Engine benchmark, MAXPTS $1'
datfil= 'data.txt'
outdir= ''
repfil= 'report_$1.txt'
outfil= 'kriged_$1.txt'
parfil= ''
numcol= 3 
icol_x= 1 
icol_y= 2 
icol_z= 3 
jordkrg= 1 
jpntkrg= 1 
jlockrg= 0 
nest= 10 
dstinc= 50 
valmis= -9999 
jsetint= 0 
jsetrad= 1 
radius= $RADIUS 
minpts= $MINPTS 
maxpts= $1 
sigsqr= 0 
isomod= 1 
modtyp= 1 
isearch= 0 
jcomvar= 0 
jigraph= 0 
jimap= 0 
CO= $C0 
C1= $C1 
A1= $A1 
lognorm= 0 
itrend= 0 
iconvex= 0 
igrids= 1 
gridfile= 'grid.txt'
\$end
EOF
}

echo "KestroEngine: 20000 data, 40000 grid-file points, radius $RADIUS, spherical ($C0, $C1, $A1)"
for maxpts in 100 30; do
  control "$maxpts" > "control_$maxpts.txt"
  start=$(date +%s.%N)
  # More than 5000 data: the engine asks whether to use a local variogram; "n" keeps the global one.
  if ! echo n | KESTRO_HEADLESS=1 "$build/bin/KestroEngine" "control_$maxpts.txt" > "stdout_$maxpts.txt" 2>&1; then
    echo "KestroEngine failed with MAXPTS $maxpts; see $work/stdout_$maxpts.txt" >&2
    exit 1
  fi
  end=$(date +%s.%N)
  printf '\nMAXPTS %3d: wall time %.2f s\n' "$maxpts" "$(echo "$end - $start" | bc -l)"
  "$build/bin/reference_kriging" data.txt grid.txt "kriged_$maxpts.txt" "$maxpts" "$C0" "$C1" "$A1" 200
done
echo
echo "Files: $work"
