#!/usr/bin/env bash
# Proves the game on a clean machine: a bare Debian 12 root (debootstrap's minbase, what a new
# container holds), a fresh clone of the repository in it, then, inside it as root:
#   ./run --headless --frames 400 --screenshot out.png     (installs, builds, starts the game)
#   ./test                                                 (every build and every test)
# Each step is timed and its output kept; a step fails on a non-zero exit, an error line or a
# compiler warning.
#
#   tools/clean_machine.sh [--scratch DIR] [--repo PATH] [--branch NAME] [--only run|test]
#                          [--keep]
#
# --scratch  where the root and the logs go (default /work/scratch/clean_machine); it must lie
#            outside the repository. The bare root is kept there as a tarball, so later runs
#            start from the same clean root without downloading it again.
# --repo     the repository to clone (default: this one); only committed work is cloned.
# --branch   the branch to clone (default: the repository's current branch).
# --keep     keeps the root after the run (default: removed, only the logs stay).
# Needs root (chroot, bind mounts) and installs debootstrap with apt-get when it is missing.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
scratch=/work/scratch/clean_machine
repo="$here"
branch=""
only=""
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --scratch) scratch="$2"; shift 2 ;;
    --repo) repo="$2"; shift 2 ;;
    --branch) branch="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "usage: tools/clean_machine.sh [--scratch DIR] [--repo PATH] [--branch NAME] [--only run|test] [--keep]" >&2
       exit 2 ;;
  esac
done
if [ "$(id -u)" -ne 0 ]; then
  echo "clean_machine: needs root (debootstrap, chroot and bind mounts)" >&2
  exit 2
fi
mkdir -p "$scratch"
scratch="$(cd "$scratch" && pwd)"
case "$scratch/" in
  "$here"/*) echo "clean_machine: --scratch must lie outside the repository" >&2; exit 2 ;;
esac
if [ -z "$branch" ]; then
  branch="$(git -C "$repo" rev-parse --abbrev-ref HEAD)"
fi

if ! command -v debootstrap >/dev/null; then
  echo "clean_machine: installing debootstrap"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null
fi

mirror=http://deb.debian.org/debian
base="$scratch/bookworm-minbase.tar"
root="$scratch/root"
logs="$scratch/logs"
mkdir -p "$logs"

# Unmounts everything under the root, deepest first; the root is removed only when nothing of
# the host is still mounted in it.
unmount_root() {
  local m
  for m in $(awk -v r="$root" '$2 == r || index($2, r "/") == 1 { print $2 }' /proc/mounts | sort -r); do
    umount -l "$m" || true
  done
}
remove_root() {
  unmount_root
  if awk -v r="$root" '$2 == r || index($2, r "/") == 1 { found = 1 } END { exit !found }' /proc/mounts; then
    echo "clean_machine: $root still has mounts; not removed" >&2
    return 1
  fi
  rm -rf --one-file-system "$root"
}
cleanup() {
  if [ "$keep" -eq 1 ]; then unmount_root; else remove_root || true; fi
}
trap cleanup EXIT

if [ -e "$root" ]; then remove_root; fi
if [ ! -f "$base" ]; then
  echo "clean_machine: making a bare bookworm root ($mirror)"
  start=$(date +%s)
  debootstrap --variant=minbase bookworm "$root" "$mirror" >"$logs/debootstrap.log" 2>&1 \
    || { echo "clean_machine: debootstrap failed (see $logs/debootstrap.log)" >&2; exit 1; }
  # The same suites the Debian 12 image reads: security and point-release updates too.
  cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOF
  rm -rf "$root"/var/cache/apt/archives/*.deb
  tar -C "$root" -cf "$base" .
  echo "clean_machine: bare root made in $(( $(date +%s) - start )) s"
  rm -rf --one-file-system "$root"
fi
mkdir -p "$root"
tar -C "$root" -xf "$base"
# Name lookups as on the host; no services start inside (as in a container).
cp /etc/resolv.conf "$root/etc/resolv.conf"
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"

echo "clean_machine: cloning $repo ($branch) into the root"
git clone -q --branch "$branch" "$repo" "$root/root/game"
echo "clean_machine: commit $(git -C "$root/root/game" log -1 --format='%h %s')"

mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --make-rslave "$root/sys"
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
# A tmpfs of its own for /dev/shm, so nothing of the host's shared memory is seen.
mount -t tmpfs -o mode=1777 shm "$root/dev/shm"

echo "clean_machine: machine: $(nproc) cores, $(uptime)"

# Runs one command in the root as CI does (root, no input, a plain environment); prints its time
# and fails on a non-zero exit, an error line of the game's or a test's output, or a compiler
# warning.
step() {
  local name="$1"; shift
  local log="$logs/$name.log" start rc=0 took
  echo "clean_machine: $name: $*"
  start=$(date +%s)
  chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    CI=true TERM=dumb /bin/bash -c "cd /root/game && { $*; }; rc=\$?; times >/root/step.times; exit \$rc" \
    </dev/null >"$log" 2>&1 || rc=$?
  took=$(( $(date +%s) - start ))
  # The CPU time of everything the step ran (user and system, all cores), which the machine's
  # other work does not stretch as it does the wall time.
  local cpu
  cpu="$(tail -1 "$root/root/step.times" 2>/dev/null | awk '{ print $1 " user, " $2 " system" }')"
  # "[error]" / "[exception]" are the game's error lines, "error:" a compiler's or a tool's,
  # "***Failed" (and the like) a failed CTest; test names may well contain "Failed".
  local errors
  errors="$(grep -E '\[(error|exception)\]|(^|[^-_a-zA-Z])error:|\*\*\*(Failed|Exception|Timeout)|tests FAILED|warning: .*\[-W' "$log" || true)"
  echo "clean_machine: $name: exit $rc in $took s, CPU $cpu (load: $(cut -d' ' -f1-3 /proc/loadavg)); log $log"
  if [ "$rc" -ne 0 ] || [ -n "$errors" ]; then
    if [ -n "$errors" ]; then echo "$errors" | head -20; fi
    tail -20 "$log"
    return 1
  fi
  tail -3 "$log"
}

status=0
if [ "$only" != "test" ]; then
  step run './run --headless --frames 400 --screenshot out.png' || status=1
  if [ -f "$root/root/game/out.png" ]; then cp "$root/root/game/out.png" "$logs/out.png"; fi
fi
if [ "$only" != "run" ]; then
  step test './test' || status=1
fi
if [ "$status" -eq 0 ]; then
  echo "clean_machine: the clean machine ran and passed every step"
else
  echo "clean_machine: FAILED (logs in $logs)" >&2
fi
exit $status
