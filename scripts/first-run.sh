#!/usr/bin/env bash
# Measures the README's first-run figures on the machine it runs on: a fresh clone of the committed
# HEAD of this repository into a temporary folder, no compiler cache, and `make test` with two jobs
# pinned to two processors, phase by phase. Prints each phase's wall time and processor time (user
# and system, of every process the phase ran), the packages the first phase installed, the number
# of test cases and the size of the build folder. Exits with the test run's status.
#
# Usage: scripts/first-run.sh [repository]     (default: this checkout)
# The first phase installs what is missing (root, or a user who may use sudo); on a machine that has
# everything it takes a moment and installs nothing.
set -uo pipefail

repository=$(cd "${1:-$(dirname "$0")/..}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Two processors of those this process may use, as on a two-core machine.
cpus=$(taskset -pc $$ | awk -F': ' '{ print $2 }')
first_two=$(awk -F, '{ for (i = 1; i <= NF && n < 2; i++) { split($i, r, "-"); print r[1]; n++;
  if (r[2] != "" && n < 2) { print r[1] + 1; n++ } } }' <<<"$cpus" | paste -sd, -)
export CCACHE_DISABLE=1

git clone -q "$repository" "$work/quorvin" || exit 1
cd "$work/quorvin" || exit 1

installed_packages() { dpkg-query -W -f='${Status} ${Installed-Size}\n' 2>/dev/null | awk '/install ok installed/ { n++; kib += $4 } END { print n + 0, kib + 0 }'; }
archive_kib() { du -sk /var/cache/apt/archives 2>/dev/null | awk '{ print $1 }'; }

report=()
overall=0
wall_total=0
cpu_total=0

# Runs one phase pinned to the two processors; its output goes to <phase>.log in the work folder.
phase() {
  local name=$1
  shift
  local times
  times=$( { TIMEFORMAT='%R %U %S'; time taskset -c "$first_two" "$@" >"$work/$name.log" 2>&1; } 2>&1 )
  local status=$?
  read -r wall user system <<<"$(tail -n 1 <<<"$times")"
  local cpu
  cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.1f", u + s }')
  wall_total=$(awk -v a="$wall_total" -v b="$wall" 'BEGIN { print a + b }')
  cpu_total=$(awk -v a="$cpu_total" -v b="$cpu" 'BEGIN { print a + b }')
  report+=("$(printf '%-10s wall %6.1f min   processor %6.1f min%s' "$name" "$(awk -v w="$wall" 'BEGIN { print w / 60 }')" \
    "$(awk -v c="$cpu" 'BEGIN { print c / 60 }')" "$([ $status -eq 0 ] || echo "   FAILED (exit $status, see $name.log)")")")
  return $status
}

read -r packages_before kib_before <<<"$(installed_packages)"
archives_before=$(archive_kib)
phase packages scripts/install-deps.sh build || overall=1
read -r packages_after kib_after <<<"$(installed_packages)"
archives_after=$(archive_kib)
[ $overall -eq 0 ] && { phase configure make configure || overall=1; }
[ $overall -eq 0 ] && { phase build make build JOBS=2 || overall=1; }
[ $overall -eq 0 ] && { phase tests make test JOBS=2 || overall=1; }

echo "first-run: $(git rev-parse --short HEAD) on $(nproc --all) processors, two of them used ($first_two)"
for line in "${report[@]}"; do
  echo "first-run: $line"
done
printf 'first-run: in all      wall %6.1f min   processor %6.1f min\n' \
  "$(awk -v w="$wall_total" 'BEGIN { print w / 60 }')" "$(awk -v c="$cpu_total" 'BEGIN { print c / 60 }')"
echo "first-run: packages installed: $((packages_after - packages_before)), $(((kib_after - kib_before) / 1024)) MiB once installed, $((${archives_after:-0} - ${archives_before:-0})) KiB downloaded into apt's cache"
if [ -f "$work/tests.log" ]; then
  echo "first-run: tests: $(grep -E 'tests passed|tests failed' "$work/tests.log" | tail -n 1)"
  sed -n '/The following tests FAILED:/,$p' "$work/tests.log" | grep -E '^\s+[0-9]+ - ' | sed 's/^\s*/first-run:   failed: /'
fi
echo "first-run: test programs: $(find build/tests -maxdepth 1 -type f -name 'test_*' -executable 2>/dev/null | wc -l)"
echo "first-run: build folder: $(du -sm build 2>/dev/null | awk '{ print $1 }') MB, of which play screenshots $(du -sm build/artefacts 2>/dev/null | awk '{ print $1 }') MB"
if [ $overall -ne 0 ]; then
  mkdir -p "$repository/build/artefacts/first-run"
  cp "$work"/*.log "$repository/build/artefacts/first-run/" 2>/dev/null
  echo "first-run: the phases' logs are in $repository/build/artefacts/first-run/"
fi
exit $overall
