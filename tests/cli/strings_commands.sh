#!/bin/sh
# The string-table, list and graphics commands of ostrel-cli: output, messages and exit status.
set -u
CLI="$1"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
tab=$(printf '\t')

# tbl: two strings, "Ab" 0 and "C" 10 0, printed with their numbers and without "None"
printf '\002\000\006\000\011\000Ab\000C\012\000' > "$WORK/two.tbl"
"$CLI" tbl "$WORK/two.tbl" > "$WORK/out" || fail "tbl exited $?"
printf '0\tAb<0>\n1\tC<10><0>\n' | cmp -s - "$WORK/out" || fail "tbl output: $(cat "$WORK/out")"

# a byte above 127 reads as a negative number
printf '\001\000\004\000\351\000' > "$WORK/accent.tbl"
[ "$("$CLI" tbl "$WORK/accent.tbl")" = "0${tab}<-23><0>" ] || fail "tbl byte 233"

# missing and empty tables: the loader's messages, status 1
"$CLI" tbl "$WORK/none.tbl" 2> "$WORK/err"; [ $? -eq 1 ] || fail "missing tbl status"
grep -qF "$WORK/none.tbl was not found. Ostrel may not work properly." "$WORK/err" || fail "missing tbl message"
: > "$WORK/empty.tbl"
"$CLI" tbl "$WORK/empty.tbl" 2> "$WORK/err"; [ $? -eq 1 ] || fail "empty tbl status"
grep -qF "Failed to load $WORK/empty.tbl." "$WORK/err" || fail "empty tbl message"

# list: the lines of Data/NAME.txt below the program folder, the name in any letter case
mkdir -p "$WORK/home/Data"
printf 'Zerg\r\n\r\nProtoss' > "$WORK/home/Data/Races.txt"
OSTREL_HOME="$WORK/home" "$CLI" list races > "$WORK/out" || fail "list exited $?"
printf '0\tZerg\n1\t\n2\tProtoss\n' | cmp -s - "$WORK/out" || fail "list output: $(cat "$WORK/out")"
OSTREL_HOME="$WORK/home" "$CLI" list Animations 2> "$WORK/err"; [ $? -eq 1 ] || fail "missing list status"
grep -qF "The following list was not found: Animations.txt" "$WORK/err" || fail "missing list message"

# the lists shipped beside the program: 228 units, then "None", the value the game uses for none
[ "$("$CLI" list units | wc -l)" -eq 229 ] || fail "units list length"
[ "$("$CLI" list units | tail -n 1)" = "$(printf '228\tNone')" ] || fail "units list end: $("$CLI" list units | tail -n 1)"

# grp: one frame of 6 x 2 at (1, 2) in an 8 x 4 box
printf '\001\000\010\000\004\000\001\002\006\002\016\000\000\000\004\000\011\000\202\103\007\001\011\003\001\002\003\203' > "$WORK/one.grp"
"$CLI" grp "$WORK/one.grp" > "$WORK/out" || fail "grp exited $?"
printf 'frames\t1\nbox\t8x4\n0\toffset 1,2\tsize 6x2\n' | cmp -s - "$WORK/out" || fail "grp output: $(cat "$WORK/out")"

# the icons the build placed in Default/
"$CLI" grp "$(dirname "$CLI")/Default/cmdicons.grp" | head -1 | grep -q "^frames${tab}[1-9]" || fail "grp of Default/cmdicons.grp"

# grp --png: the placeholder icons the build made, as a sheet drawn with their palette
home=$(dirname "$CLI")
"$CLI" grp "$home/Default/cmdicons.grp" --png "$WORK/icons.png" --palette "$home/Default/IconPal.pal" || fail "grp --png exited $?"
[ "$(head -c 8 "$WORK/icons.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "grp --png wrote no PNG"

# every truncation of a GRP, and random bytes of every command: an error, never a crash
size=$(wc -c < "$WORK/one.grp")
n=0
while [ $n -lt "$size" ]; do
    head -c $n "$WORK/one.grp" > "$WORK/cut.grp"
    "$CLI" grp "$WORK/cut.grp" > /dev/null 2>&1; status=$?
    [ $status -eq 1 ] || fail "grp cut at $n: status $status"
    n=$((n + 1))
done
for round in 1 2 3 4 5 6 7 8; do
    head -c $((round * 37)) /dev/urandom > "$WORK/random"
    for command in tbl grp; do
        "$CLI" $command "$WORK/random" > /dev/null 2>&1; status=$?
        [ $status -le 1 ] || fail "$command on random bytes: status $status"
    done
done

# a folder is no file: a plain message, not an allocation failure
mkdir "$WORK/folder.grp"
for command in tbl grp; do
    "$CLI" $command "$WORK/folder.grp" 2> "$WORK/err"; status=$?
    [ $status -eq 1 ] || fail "$command on a folder: status $status"
    grep -qF "$WORK/folder.grp" "$WORK/err" || fail "$command on a folder: $(cat "$WORK/err")"
    ! grep -q "bad_alloc" "$WORK/err" || fail "$command on a folder: $(cat "$WORK/err")"
done

# wrong usage
"$CLI" tbl 2>/dev/null; [ $? -eq 2 ] || fail "tbl usage status"
"$CLI" list a b 2>/dev/null; [ $? -eq 2 ] || fail "list usage status"
"$CLI" grp 2>/dev/null; [ $? -eq 2 ] || fail "grp usage status"
echo "strings commands: ok"
