# Sourced by the benchmark scripts that compare the engine with gstat (after
# they set `root`).
#
# prepare_bench <build folder argument> <target...> sets `build` to the build
# folder (the argument, default $root/build), installs gstat when R cannot
# load it (bench/install-gstat.sh) and builds the targets there; it ends the
# script with a message when the folder is missing or the build fails.
prepare_bench() {
  build=$(cd "${1:-$root/build}" 2>/dev/null && pwd) || {
    echo "no build folder ${1:-$root/build}; configure one first (scripts/build.sh)" >&2
    exit 1
  }
  shift
  "$root/bench/install-gstat.sh"
  local built
  if ! built=$(cmake --build "$build" --target "$@" 2>&1); then
    echo "$built" >&2
    exit 1
  fi
}

# bench_control TITLE DATA OUTPUTS KEY=VALUE... prints a control file (CR LF
# line ends) for ordinary punctual kriging of the data file DATA (x, y and
# value in its first three columns) with a global variogram and no plots,
# writing report_OUTPUTS.txt and kriged_OUTPUTS.txt, and with the keys given
# (a text value in apostrophes: gridfile="'grid.txt'").
bench_control() {
  local title=$1 data=$2 outputs=$3 setting value
  shift 3
  {
    echo '$kcf'
    for setting in "title='$title'" "datfil='$data'" "outdir=''" "repfil='report_$outputs.txt'" \
        "outfil='kriged_$outputs.txt'" "parfil=''" numcol=3 icol_x=1 icol_y=2 icol_z=3 jordkrg=1 jpntkrg=1 \
        jlockrg=0 valmis=-9999 sigsqr=0 isomod=1 jcomvar=0 jigraph=0 jimap=0 lognorm=0 itrend=0 iconvex=0 "$@"; do
      value=${setting#*=}
      # As the front end writes them: a number is followed by a blank, a text is not.
      if [ "${value:0:1}" = "'" ]; then echo "${setting%%=*}= $value"; else echo "${setting%%=*}= $value "; fi
    done
    echo '$end'
  } | sed 's/$/\r/'
}
