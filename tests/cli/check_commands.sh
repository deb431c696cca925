#!/bin/sh
# ostrel-cli check: the findings and exit codes over a folder, an archive and a patch.
set -u
CLI="$1"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$WORK" || exit 1

mkdir clean broken warned
head -c 19876 /dev/zero > clean/units.dat
"$CLI" set clean/units.dat 0 17 200 -o broken/units.dat > /dev/null || fail "set"
"$CLI" set clean/units.dat 3 26 7 -o warned/units.dat > /dev/null || fail "set"

"$CLI" check clean > out; [ $? -eq 0 ] || fail "a clean folder should pass"
[ ! -s out ] || fail "a clean folder has findings: $(cat out)"

"$CLI" check broken > out; [ $? -eq 1 ] || fail "a broken reference should exit 1"
grep -q '^error: units.dat 0 (.*): Ground weapon 200: weapons.dat has 130 entries (0-129, 130 = none)$' out \
    || fail "finding: $(cat out)"

"$CLI" check warned > out; [ $? -eq 0 ] || fail "warnings alone should exit 0"
grep -q '^warning: units.dat 3 (.*): Unit size 7: ' out || fail "warning: $(cat out)"

"$CLI" check broken --csv > out; [ $? -eq 1 ] || fail "csv exit"
[ "$(head -n 1 out)" = "severity,table,entry,name,field,value,problem" ] || fail "csv header: $(head -n 1 out)"
grep -q '^error,units.dat,0,.*,Ground weapon,200,' out || fail "csv line: $(cat out)"

# an archive and a self-executing patch of the broken table
"$CLI" export mod.mpq broken/units.dat > /dev/null || fail "export"
"$CLI" check mod.mpq > out; [ $? -eq 1 ] || fail "archive: exit $?"
grep -q 'Ground weapon 200' out || fail "archive finding: $(cat out)"
"$CLI" patch mod.exe mod.mpq > /dev/null || fail "patch"
"$CLI" check mod.exe > out; [ $? -eq 1 ] || fail "patch: exit $?"
grep -q 'Ground weapon 200' out || fail "patch finding: $(cat out)"

# what cannot be checked
"$CLI" check missing 2> err; [ $? -eq 2 ] || fail "a missing path should exit 2"
grep -q 'could not be checked' err || fail "message: $(cat err)"
echo "no table" > notes.txt
"$CLI" check notes.txt 2> err; [ $? -eq 2 ] || fail "a text file should exit 2"
"$CLI" check 2> /dev/null; [ $? -eq 2 ] || fail "no path is a usage error"
echo "check commands passed"
