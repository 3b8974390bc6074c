#!/usr/bin/env bash
# Installs what is needed, builds the normal and the sanitizer configuration and runs every
# test in both. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs="$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
# Windowed runs load system libraries (D-Bus, the GL driver) that keep memory to the end; only
# those are suppressed, so a leak of ours still fails.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-system-libraries.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for kind in normal asan; do
  echo "=== $kind build ==="
  bash scripts/build.sh "$kind"
  dir=build; [ "$kind" = asan ] && dir=build-asan
  echo "=== $kind tests ==="
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
done
echo "all tests passed in both configurations"
