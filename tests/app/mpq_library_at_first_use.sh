#!/bin/sh
# The MPQ library is loaded when an archive is first used: the editor starts and the command-line
# tool works on tables without it (and without the libraries it pulls in); an archive command
# loads it. The system's loader reports every library it loads (LD_DEBUG=files).
set -u
OSTREL="$1"
CLI="$2"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Runs a command with the loader's report in $WORK/$1.*; the report names each library it loads.
traced() {
    name="$1"
    shift
    LD_DEBUG=files LD_DEBUG_OUTPUT="$WORK/$name" "$@"
}
loaded_storm() { cat "$WORK/$1".* 2>/dev/null | grep -q 'file=libstorm\.so'; }

traced start env QT_QPA_PLATFORM=offscreen "$OSTREL" --screenshot "$WORK/shot.png" 2>/dev/null \
    || fail "the editor exited $?"
[ -s "$WORK/shot.png" ] || fail "the editor wrote no screenshot"
ls "$WORK"/start.* > /dev/null 2>&1 || fail "the loader wrote no report"
loaded_storm start && fail "the editor loaded the MPQ library at start"

head -c 19876 /dev/urandom > "$WORK/units.dat"
traced info "$CLI" info "$WORK/units.dat" > /dev/null || fail "info exited $?"
loaded_storm info && fail "a table command loaded the MPQ library"

traced export "$CLI" export "$WORK/out.mpq" "$WORK/units.dat" > /dev/null || fail "export exited $?"
loaded_storm export || fail "the export wrote an archive without loading the MPQ library"
traced import "$CLI" import "$WORK/out.mpq" --to "$WORK/imported" > /dev/null || fail "import exited $?"
cmp -s "$WORK/units.dat" "$WORK/imported/units.dat" || fail "the imported table differs"

# With the library unusable (an empty file in its place, in a mount namespace of this test only):
# the editor starts, tables work, and an archive command says why it cannot, writing nothing.
library=$(ldconfig -p | awk '/libstorm\.so\.9 / {print $NF; exit}')
if [ -z "$library" ] || ! unshare --user --map-root-user --mount true 2>/dev/null; then
    echo "no mount namespace here: the run without the library is left out"
    exit 0
fi
without_library() {
    unshare --user --map-root-user --mount sh -c \
        'mount --bind /dev/null "$(readlink -f "$0")" && exec "$@"' "$library" "$@"
}
without_library env QT_QPA_PLATFORM=offscreen "$OSTREL" --screenshot "$WORK/shot2.png" 2>/dev/null \
    || fail "without the library the editor exited $?"
without_library "$CLI" info "$WORK/units.dat" > /dev/null || fail "without the library info exited $?"
without_library "$CLI" import "$WORK/out.mpq" --to "$WORK/again" > /dev/null 2> "$WORK/err"
[ $? -eq 1 ] || fail "without the library import did not fail with status 1"
grep -q "out.mpq cannot be opened. The MPQ library libstorm.so.9 cannot be loaded (" "$WORK/err" \
    || fail "import without the library said: $(cat "$WORK/err")"
without_library "$CLI" export "$WORK/new.mpq" "$WORK/units.dat" > /dev/null 2> "$WORK/err"
[ $? -eq 1 ] || fail "without the library export did not fail with status 1"
grep -q "), so archives cannot be read or written." "$WORK/err" || fail "export without the library said: $(cat "$WORK/err")"
[ -e "$WORK/new.mpq" ] && fail "export without the library left a file"
exit 0
