#!/bin/sh
# Runs every benchmark at a small size (a few thousand copies). A benchmark
# exits non-zero when it fails, when a figure's work handled no rows or when
# the program refused a step, so a benchmark that measures nothing fails
# this test. The times themselves are not judged here: a time past the
# bound a benchmark prints beside it is reported without failing, as a
# few thousand rows on a machine busy with other work say little about it.
# On the test server (BOOK_TEST_PG), the import is timed there too.
#   run-benchmarks.sh <folder of the benchmarks>
set -u
folder=$1
failed=0
# A size that is not a number is refused with the usage, before any work.
for name in startup_bench catalogue_bench dataset_bench lending_bench queries_bench input_codes_bench \
            export_bench report_bench marc_bench import_bench; do
  "$folder/$name" 3000x 2>/dev/null
  status=$?
  if [ "$status" -ne 2 ]; then
    echo "*** $name 3000x exited $status, not 2 (usage)"
    failed=1
  fi
done
export BOOK_BENCH_PG="${BOOK_TEST_PG:-}"
export BOOK_BENCH_BOUNDS_NOT_JUDGED=1
for run in "startup_bench 3000" "catalogue_bench 3000" "dataset_bench 3000" "lending_bench 3000" \
           "queries_bench 3000" "input_codes_bench 3000" "export_bench 3000" "report_bench 2000" "marc_bench 2000" \
           "import_bench 2000"; do
  echo "=== $run"
  # shellcheck disable=SC2086
  if ! "$folder"/$run; then
    echo "*** $run failed"
    failed=1
  fi
done
exit $failed
