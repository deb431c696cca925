#!/bin/sh
# diff, merge and load of ostrel-cli, end to end: rows, exit status and files written.
set -u
CLI="$1"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
value() { "$CLI" dump "$1" --entry "$2" --csv | tail -1 | cut -d, -f$(($3 + 2)); }

# two weapons tables: entry 3 damage 20 against 25, entry 7 cooldown 0 against 9
head -c 5460 /dev/zero > "$WORK/zero.dat"
"$CLI" set "$WORK/zero.dat" 3 14 20 -o "$WORK/a.dat" || fail "set a"
"$CLI" set "$WORK/zero.dat" 3 14 25 -o "$WORK/b.dat" && "$CLI" set "$WORK/b.dat" 7 16 9 || fail "set b"

# ---- diff ----
"$CLI" diff "$WORK/a.dat" "$WORK/a.dat" > "$WORK/out"; status=$?
[ $status -eq 0 ] || fail "identical files: status $status"
[ ! -s "$WORK/out" ] || fail "identical files printed: $(cat "$WORK/out")"

"$CLI" diff "$WORK/a.dat" "$WORK/b.dat" > "$WORK/out"; status=$?
[ $status -eq 1 ] || fail "differing files: status $status"
# the entry names are the program's list; compare the lines without them
sed 's/^Entry #\([0-9]*\):.*/Entry #\1/' "$WORK/out" > "$WORK/got"
printf 'Entry #3\n  Damage amount\t20\t25\n\nEntry #7\n  Cooldown\t0\t9\n' > "$WORK/expected"
cmp -s "$WORK/got" "$WORK/expected" || fail "diff rows: $(cat "$WORK/out")"
grep -qx "Entry #3:$(sed -n 4p Data/weapons.txt)" "$WORK/out" || fail "header without the entry's name"

"$CLI" diff "$WORK/a.dat" "$WORK/b.dat" --csv > "$WORK/out"; [ $? -eq 1 ] || fail "csv status"
[ "$(sed -n 1p "$WORK/out")" = "entry,property,File1,File2" ] || fail "csv header"
[ "$(sed -n 3p "$WORK/out" | cut -d, -f2-)" = "Cooldown,0,9" ] || fail "csv row: $(cat "$WORK/out")"
[ "$(wc -l < "$WORK/out")" -eq 3 ] || fail "csv rows"

# values in the unit their captions name, printed as dump prints them
head -c 19876 /dev/zero > "$WORK/u0.dat"
"$CLI" set "$WORK/u0.dat" 0 8 2560 -o "$WORK/u1.dat" && "$CLI" set "$WORK/u1.dat" 0 47 300 || fail "units 1"
"$CLI" set "$WORK/u0.dat" 0 8 -1 -o "$WORK/u2.dat" || fail "units 2"
"$CLI" diff "$WORK/u1.dat" "$WORK/u2.dat" --csv > "$WORK/out"
grep -q ',Hit points (x256),2560,4294967295$' "$WORK/out" || fail "hit points: $(cat "$WORK/out")"
grep -q ',Build time (frames),300,0$' "$WORK/out" || fail "build time: $(cat "$WORK/out")"
"$CLI" dump "$WORK/u2.dat" --entry 0 | grep -q ' = 4294967295$' || fail "dump prints another number than diff"

head -c 19876 /dev/zero > "$WORK/units.dat"
"$CLI" diff "$WORK/a.dat" "$WORK/units.dat" 2> "$WORK/err"; status=$?
[ $status -eq 2 ] || fail "different kinds: status $status"
grep -qx "Incompatible DAT files!" "$WORK/err" || fail "different kinds message"
"$CLI" diff "$WORK/a.dat" "$WORK/none.dat" 2>/dev/null; [ $? -eq 2 ] || fail "missing file status"
head -c 7 /dev/zero > "$WORK/odd.dat"
"$CLI" diff "$WORK/odd.dat" "$WORK/a.dat" 2>/dev/null; [ $? -eq 2 ] || fail "unknown size status"
"$CLI" diff "$WORK/a.dat" 2>/dev/null; [ $? -eq 2 ] || fail "usage status"

# ---- merge (Default/weapons.dat of the build is all zeros) ----
"$CLI" merge "$WORK/a.dat" "$WORK/b.dat" --source file1 -o "$WORK/m1.dat" > "$WORK/out" || fail "merge file1"
grep -qxF "Merge result saved as \"$WORK/m1.dat\"." "$WORK/out" || fail "merge message"
[ "$(value "$WORK/m1.dat" 3 14)" = 20 ] && [ "$(value "$WORK/m1.dat" 7 16)" = 9 ] || fail "file1 source"
"$CLI" merge "$WORK/a.dat" "$WORK/b.dat" --source file2 -o "$WORK/m2.dat" >/dev/null || fail "merge file2"
[ "$(value "$WORK/m2.dat" 3 14)" = 25 ] && [ "$(value "$WORK/m2.dat" 7 16)" = 9 ] || fail "file2 source"
"$CLI" merge "$WORK/a.dat" "$WORK/b.dat" --source default -o "$WORK/m3.dat" >/dev/null || fail "merge default"
cmp -s "$WORK/m3.dat" "$WORK/zero.dat" || fail "default source"
"$CLI" merge "$WORK/a.dat" "$WORK/a.dat" --source file2 -o "$WORK/m4.dat" > "$WORK/out" || fail "merge identical"
grep -qx "Files are identical!" "$WORK/out" && cmp -s "$WORK/m4.dat" "$WORK/a.dat" || fail "identical merge"
"$CLI" merge "$WORK/a.dat" "$WORK/b.dat" --source both -o "$WORK/m5.dat" 2>/dev/null; [ $? -eq 2 ] || fail "bad source"
"$CLI" merge "$WORK/a.dat" "$WORK/units.dat" --source file1 -o "$WORK/m6.dat" 2>/dev/null; [ $? -eq 1 ] || fail "kinds"
[ ! -e "$WORK/m5.dat" ] && [ ! -e "$WORK/m6.dat" ] || fail "a refused merge wrote"

# ---- load: every kind round-trips DAT -> CSV -> DAT byte for byte ----
"$CLI" formats | while IFS="$(printf '\t')" read -r kind name entries variables size; do
    bytes=${size% bytes}
    head -c "$bytes" /dev/urandom > "$WORK/r-$name"
    head -c "$bytes" /dev/zero > "$WORK/z-$name"
    "$CLI" dump "$WORK/r-$name" --csv > "$WORK/$name.csv" || fail "dump $name"
    "$CLI" load "$WORK/z-$name" "$WORK/$name.csv" -o "$WORK/back-$name" || fail "load $name"
    cmp -s "$WORK/r-$name" "$WORK/back-$name" || fail "$name did not round-trip"
done || exit 1

# a part of the table: one entry, two columns in another order; the file is written in place
printf 'entry,Cooldown,Damage amount\n7,12,300\n' > "$WORK/part.csv"
cp "$WORK/a.dat" "$WORK/part.dat"
"$CLI" load "$WORK/part.dat" "$WORK/part.csv" || fail "partial load"
[ "$(value "$WORK/part.dat" 7 16)" = 12 ] && [ "$(value "$WORK/part.dat" 7 14)" = 300 ] || fail "partial values"
[ "$(value "$WORK/part.dat" 3 14)" = 20 ] || fail "an entry not named changed"

# faults name the line and the column, and nothing is written
cp "$WORK/a.dat" "$WORK/keep.dat"
check_refused() {  # csv text, expected message part
    printf "$1" > "$WORK/bad.csv"
    "$CLI" load "$WORK/keep.dat" "$WORK/bad.csv" -o "$WORK/bad.dat" 2> "$WORK/err"; status=$?
    [ $status -eq 1 ] || fail "refused load status $status for: $1"
    grep -qF "$2" "$WORK/err" || fail "message for $1: $(cat "$WORK/err")"
    grep -qF "Nothing was written." "$WORK/err" || fail "no note that nothing was written"
    [ ! -e "$WORK/bad.dat" ] || fail "written despite: $1"
    "$CLI" load "$WORK/keep.dat" "$WORK/bad.csv" 2>/dev/null
    cmp -s "$WORK/keep.dat" "$WORK/a.dat" || fail "changed in place despite: $1"
}
check_refused 'entry,Cooldown,Speed\n1,2,3\n' 'line 1, column 3: "Speed" is no variable of the weapons table'
check_refused 'entry,Cooldown\n1,256\n' 'line 2, column 2: 256 does not fit Cooldown (1 byte: -128 to 255)'
check_refused 'entry,Cooldown\n1,2\n130,1\n' 'line 3, column 1: entry 130 does not exist'
check_refused 'entry,Cooldown\n1,2\n1,3\n' 'line 3, column 1: entry 1 is given twice (first on line 2)'
check_refused 'entry,Cooldown\n1,x\n' 'line 2, column 2: "x" is not a whole number'
check_refused 'entry,Cooldown\n1,2,3\n' 'line 2: 3 fields where the header has 2'
check_refused 'Cooldown\n1\n' 'line 1: no column is named "entry"'
# the units table's infestation belongs to entries 106 to 201 only
printf 'entry,Infestation\n0,5\n' > "$WORK/inf.csv"
"$CLI" load "$WORK/units.dat" "$WORK/inf.csv" -o "$WORK/inf.dat" 2> "$WORK/err"; [ $? -eq 1 ] || fail "infestation of entry 0"
grep -qF "line 2, column 2: entry 0 has no value of Infestation (only entries 106 to 201 have it)" "$WORK/err" \
    || fail "infestation message: $(cat "$WORK/err")"
# "entry" in any column, behind the byte-order mark a spreadsheet writes
printf '\357\273\277Cooldown,entry,Damage amount\r\n13,6,301\r\n' > "$WORK/bom.csv"
"$CLI" load "$WORK/a.dat" "$WORK/bom.csv" -o "$WORK/bom.dat" || fail "entry column behind a byte-order mark"
[ "$(value "$WORK/bom.dat" 6 16)" = 13 ] && [ "$(value "$WORK/bom.dat" 6 14)" = 301 ] || fail "byte-order mark values"
# quoted captions and Windows line ends
printf 'entry,"Target flags"\r\n2,65535\r\n' > "$WORK/crlf.csv"
"$CLI" load "$WORK/a.dat" "$WORK/crlf.csv" -o "$WORK/crlf.dat" || fail "quoted caption, CRLF"
[ "$(value "$WORK/crlf.dat" 2 3)" = 65535 ] || fail "quoted column value"
# negative numbers are the field's two's complement
printf 'entry,Cooldown\n2,-1\n' > "$WORK/neg.csv"
"$CLI" load "$WORK/a.dat" "$WORK/neg.csv" -o "$WORK/neg.dat" && [ "$(value "$WORK/neg.dat" 2 16)" = 255 ] || fail "negative"
echo "compare commands: ok"
