#!/bin/sh
# The DAT commands of ostrel-cli, end to end: output, exit status and files written.
set -u
CLI="$1"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# formats prints the eleven sizes of the game's tables
"$CLI" formats > "$WORK/formats" || fail "formats exited $?"
sizes=$(cut -f5 "$WORK/formats" | tr -d ' bytes' | tr '\n' ' ')
[ "$sizes" = "19876 5460 3135 3229 37962 1281 836 10296 1320 260 4158 " ] || fail "formats sizes: $sizes"

# a units table with varied bytes
head -c 19876 /dev/urandom > "$WORK/units.dat"
[ "$("$CLI" info "$WORK/units.dat")" = "0 units" ] || fail "info"

# setting a value to what it already is writes an identical file
value=$("$CLI" dump "$WORK/units.dat" --entry 5 --csv | tail -1 | cut -d, -f10)
"$CLI" set "$WORK/units.dat" 5 8 "$value" -o "$WORK/same.dat" || fail "set exited $?"
cmp -s "$WORK/units.dat" "$WORK/same.dat" || fail "set with the current value changed the file"

# a real change lands in the file and only there
"$CLI" set "$WORK/units.dat" 5 8 1234 -o "$WORK/changed.dat" || fail "set change"
[ "$("$CLI" dump "$WORK/changed.dat" --entry 5 --csv | tail -1 | cut -d, -f10)" = "1234" ] || fail "value not written"
[ "$(cmp -l "$WORK/units.dat" "$WORK/changed.dat" | wc -l)" -le 4 ] || fail "more than the value changed"

# in place
cp "$WORK/units.dat" "$WORK/inplace.dat"
"$CLI" set "$WORK/inplace.dat" 0 0 7 || fail "set in place"
[ "$("$CLI" dump "$WORK/inplace.dat" --entry 0 --csv | tail -1 | cut -d, -f2)" = "7" ] || fail "in place value"

# one byte longer than a units table: the invalid-DAT message and status 1
head -c 19877 /dev/zero > "$WORK/long.dat"
"$CLI" info "$WORK/long.dat" 2> "$WORK/err"; status=$?
[ $status -eq 1 ] || fail "long file status $status"
grep -qF "\"$WORK/long.dat\" is not a valid DAT file that Ostrel can recognize." "$WORK/err" || fail "long file message"
# an extended table of a mod: the sizes say why it is refused
mkdir -p "$WORK/mod" && head -c 43616 /dev/zero > "$WORK/mod/units.dat"
"$CLI" info "$WORK/mod/units.dat" 2> "$WORK/err"; [ $? -eq 1 ] || fail "extended table accepted"
grep -qxF "units.dat is 43616 bytes; a units table is 19876 bytes." "$WORK/err" || fail "size note: $(cat "$WORK/err")"

# missing file, bad entry, value outside the range the entry has
"$CLI" info "$WORK/none.dat" 2> "$WORK/err"; [ $? -eq 1 ] || fail "missing status"
grep -qF "Target file does not exist!" "$WORK/err" || fail "missing message"
"$CLI" set "$WORK/units.dat" 228 0 1 2>/dev/null; [ $? -eq 1 ] || fail "entry out of range accepted"
"$CLI" set "$WORK/units.dat" 0 3 1 2>/dev/null; [ $? -eq 1 ] || fail "infestation of entry 0 accepted"
"$CLI" set "$WORK/units.dat" 0 0 256 2>/dev/null; [ $? -eq 1 ] || fail "value too large for one byte accepted"
cmp -s "$WORK/units.dat" "$WORK/units.dat" || true

# a backslash is part of a name here: 'a\units.dat' is not the table a/units.dat
mkdir "$WORK/a" && cp "$WORK/units.dat" "$WORK/a/units.dat"
(cd "$WORK" && "$CLI" set 'a\units.dat' 0 0 9 2> err); [ $? -eq 1 ] || fail "a backslash name reached a/units.dat"
grep -qF "Target file does not exist!" "$WORK/err" || fail "backslash name message"
cmp -s "$WORK/units.dat" "$WORK/a/units.dat" || fail "a/units.dat was changed through 'a\\units.dat'"
cp "$WORK/units.dat" "$WORK/a\units.dat"
(cd "$WORK" && "$CLI" set 'a\units.dat' 0 0 9) || fail "set on a name holding a backslash"
[ "$("$CLI" dump "$WORK/a\units.dat" --entry 0 --csv | tail -1 | cut -d, -f2)" = "9" ] || fail "backslash name value"
cmp -s "$WORK/units.dat" "$WORK/a/units.dat" || fail "a/units.dat changed"

# a read-only table is not replaced
cp "$WORK/units.dat" "$WORK/locked.dat" && chmod 444 "$WORK/locked.dat"
"$CLI" set "$WORK/locked.dat" 0 0 9 2> "$WORK/err"; [ $? -eq 1 ] || fail "read-only file written"
grep -qF "Permission denied" "$WORK/err" || fail "read-only message: $(cat "$WORK/err")"
cmp -s "$WORK/units.dat" "$WORK/locked.dat" || fail "read-only file changed"

# a symbolic link is written through to its table
cp "$WORK/units.dat" "$WORK/real.dat" && ln -s real.dat "$WORK/link.dat"
"$CLI" set "$WORK/link.dat" 0 0 11 || fail "set through a link"
[ -L "$WORK/link.dat" ] || fail "the link became a file"
[ "$("$CLI" dump "$WORK/real.dat" --entry 0 --csv | tail -1 | cut -d, -f2)" = "11" ] || fail "link target not written"

# wrong usage
"$CLI" set "$WORK/units.dat" 1 2 2>/dev/null; [ $? -eq 2 ] || fail "usage status"
"$CLI" set "$WORK/units.dat" x 2 3 2>/dev/null; [ $? -eq 2 ] || fail "non-number status"
"$CLI" nonsense 2>/dev/null; [ $? -eq 2 ] || fail "unknown command status"
echo "dat commands: ok"
