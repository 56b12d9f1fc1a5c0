#!/usr/bin/env bash
# Runs the real-input play cases (the built game on a virtual X server) several times on a machine
# kept fully loaded: three busy loops per processor run beside them the whole time. Prints, per case
# and in all, how many of the runs passed. The busy loops end with the script, however it ends.
#
# Usage: scripts/play-under-load.sh [runs] [build folder]     (defaults: 3, build)
# The play cases run at once, as `make test` runs them; JOBS=<n> runs at most n of them at a time.
# The build folder must be built (make build). Each run's CTest output is kept in
# <build folder>/artefacts/play-under-load/run-<n>.log, and the screens of the cases that failed in
# it (which the next run's would replace) in run-<n>/.
set -uo pipefail

runs=${1:-3}
build=$(cd "${2:-$(dirname "$0")/../build}" && pwd) || exit 1
logs="$build/artefacts/play-under-load"
pattern='^[A-Za-z]+PlayTest[.]'

if ! [[ $runs =~ ^[1-9][0-9]*$ ]]; then
  echo "play-under-load: the number of runs must be a whole number above 0, not '$runs'" >&2
  exit 2
fi
mapfile -t cases < <(ctest --test-dir "$build" -N -R "$pattern" | sed -n 's/^ *Test *#[0-9]*: *//p')
if [ ${#cases[@]} -eq 0 ]; then
  echo "play-under-load: $build lists no play cases (build it first: make build)" >&2
  exit 2
fi
jobs=${JOBS:-${#cases[@]}}
mkdir -p "$logs"

busy=()
stop_busy() {
  if [ ${#busy[@]} -gt 0 ]; then
    kill "${busy[@]}" 2>/dev/null
    wait "${busy[@]}" 2>/dev/null
  fi
  busy=()
}
trap stop_busy EXIT
trap 'exit 130' INT TERM

loops=$((3 * $(nproc)))
for ((i = 0; i < loops; i++)); do
  ( while :; do :; done ) &
  busy+=($!)
done
echo "$loops busy loops on $(nproc) processors; ${#cases[@]} play cases, $jobs at a time, $runs runs"

declare -A passed
for name in "${cases[@]}"; do passed[$name]=0; done
for ((run = 1; run <= runs; run++)); do
  log="$logs/run-$run.log"
  rm -rf "$logs/run-$run"
  start=$SECONDS
  ctest --test-dir "$build" -R "$pattern" -j "$jobs" --output-on-failure >"$log" 2>&1
  run_passed=0
  failed=""
  for name in "${cases[@]}"; do
    if grep -Eq "Test +#[0-9]+: +${name//./[.]} [.]* +Passed" "$log"; then
      passed[$name]=$((passed[$name] + 1))
      run_passed=$((run_passed + 1))
    else
      failed+=" $name"
      mkdir -p "$logs/run-$run"
      cp -r "$build/artefacts/play/${name#*.}" "$logs/run-$run/" 2>/dev/null
    fi
  done
  echo "run $run: $run_passed/${#cases[@]} passed in $((SECONDS - start)) s, load $(cut -d' ' -f1 /proc/loadavg)${failed:+; failed:$failed}"
done

all=0
for name in "${cases[@]}"; do
  echo "${passed[$name]}/$runs  $name"
  all=$((all + passed[$name]))
done
echo "$all/$((runs * ${#cases[@]})) in all"
[ "$all" -eq $((runs * ${#cases[@]})) ]
