#!/usr/bin/env bash
# Runs the engine headless on the example field in a fresh folder examples/run/
# and says where its files are; the engine's plot window (the variogram with its
# fitted model, the data and the prediction map) is saved as plots.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
run="$root/examples/run"
rm -rf "$run"
mkdir -p "$run"
cp "$root/examples/soil_carbon.txt" "$root/examples/control.txt" "$run/"
cd "$run"
status=0
KESTRO_HEADLESS=1 KESTRO_PLOT_PNG="$run/plots.png" "$root/build/bin/KestroEngine" control.txt </dev/null || status=$?
echo
echo "Engine exit code: $status"
for file in report.txt kriged.txt out.kov plots.png; do
  if [ -f "$run/$file" ]; then echo "  $run/$file"; fi
done
exit $status
