#!/bin/sh
# The archive commands of ostrel-cli, end to end, cross-checked with the independent smpq tool.
set -u
CLI="$1"
BUILD=$(dirname "$CLI")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$WORK" || exit 1

# Game-like files: the eleven tables of their sizes, string tables, icons.
mkdir files
set -- units 19876 weapons 5460 flingy 3135 sprites 3229 images 37962 upgrades 1281 techdata 836 \
       sfxdata 10296 portdata 1320 mapdata 260 orders 4158
while [ $# -gt 0 ]; do head -c "$2" /dev/urandom > "files/$1.dat"; shift 2; done
for t in stat_txt images sfxdata portdata mapdata; do head -c 700 /dev/urandom > "files/$t.tbl"; done
head -c 5000 /dev/urandom > files/cmdicons.grp

# ---- export: every file under the game's internal name, byte for byte ----
"$CLI" export out.mpq files/units.dat files/orders.dat files/stat_txt.tbl files/images.tbl files/cmdicons.grp \
    > export.out || fail "export exited $?"
listed=$(smpq -l -q out.mpq | awk '{print $NF}' | sort | tr '\n' ' ')
[ "$listed" = "arr/images.tbl arr/orders.dat arr/units.dat rez/stat_txt.tbl unit/cmdbtns/cmdicons.grp " ] \
    || fail "smpq lists: $listed"
mkdir extracted && (cd extracted && smpq -x -q ../out.mpq) || fail "smpq cannot extract"
cmp -s extracted/arr/units.dat files/units.dat || fail "units.dat differs after smpq extraction"
cmp -s extracted/rez/stat_txt.tbl files/stat_txt.tbl || fail "stat_txt.tbl differs"
cmp -s extracted/unit/cmdbtns/cmdicons.grp files/cmdicons.grp || fail "cmdicons.grp differs"

# a second export extends the archive and replaces a file of the same name
head -c 19876 /dev/zero > files2.units && mkdir again && cp files2.units again/units.dat
"$CLI" export out.mpq again/units.dat files/weapons.dat > /dev/null || fail "export into an existing archive"
(cd extracted && smpq -x -q -f ../out.mpq arr/units.dat arr/weapons.dat) || fail "second extraction"
cmp -s extracted/arr/units.dat again/units.dat || fail "units.dat not replaced"
cmp -s extracted/arr/weapons.dat files/weapons.dat || fail "weapons.dat not added"
[ "$(smpq -l -q out.mpq | wc -l)" -eq 6 ] || fail "the archive should hold six files"

# refusals
echo "not an archive" > notes.txt
"$CLI" export notes.txt files/units.dat 2> err; [ $? -eq 1 ] || fail "export into a text file accepted"
grep -qF "Unsupported file type. Please choose an MPQ file." err || fail "unsupported message"
[ "$(cat notes.txt)" = "not an archive" ] || fail "the text file was changed"
echo x > readme.txt
"$CLI" export new.mpq files/units.dat readme.txt 2> err; [ $? -eq 1 ] || fail "a file without internal name accepted"
[ ! -e new.mpq ] || fail "an archive was written although a file was refused"
"$CLI" export only.mpq 2>/dev/null; [ $? -eq 2 ] || fail "export without files is a usage error"

# a mod's archive whose file list does not name one of its files takes an export too
mkdir unnamed
head -c 6000 /dev/urandom > unnamed/secret.dat
"$CLI" export mod-unnamed.mpq files/units.dat files/orders.dat unnamed/secret.dat > /dev/null || fail "unnamed: first export"
perl -0777 -pi -e 's/arr\\secret\.dat\r\n/~~~~~~~~~~~~~~\r\n/ or die' mod-unnamed.mpq || fail "cannot drop the listed name"
# the library shows such a file under a made-up name, "File" and its number
hidden=$(smpq -l -q mod-unnamed.mpq | awk '{print $NF}' | grep '^File[0-9]*\.xxx$')
[ -n "$hidden" ] || fail "the fixture's file is still named"
"$CLI" export mod-unnamed.mpq again/units.dat files/stat_txt.tbl > /dev/null 2> err || fail "unnamed: export refused: $(cat err)"
mkdir unnamed/out && (cd unnamed/out && smpq -x -q ../../mod-unnamed.mpq) || fail "unnamed: smpq cannot extract"
cmp -s unnamed/out/arr/units.dat again/units.dat || fail "unnamed: units.dat not replaced"
cmp -s unnamed/out/rez/stat_txt.tbl files/stat_txt.tbl || fail "unnamed: stat_txt.tbl not added"
cmp -s unnamed/out/arr/orders.dat files/orders.dat || fail "unnamed: orders.dat changed"
cmp -s "unnamed/out/$hidden" unnamed/secret.dat || fail "unnamed: the unnamed file changed"

# ---- import: what another tool wrote ----
mkdir -p mod/arr mod/rez mod/unit/cmdbtns
cp files/units.dat files/orders.dat mod/arr/ && cp files/stat_txt.tbl mod/rez/ && cp files/cmdicons.grp mod/unit/cmdbtns/
head -c 100 /dev/urandom > mod/arr/weapons.dat
(cd mod && smpq -c -q ../mod.mpq arr/units.dat arr/orders.dat arr/weapons.dat rez/stat_txt.tbl unit/cmdbtns/cmdicons.grp) \
    || fail "smpq cannot create"
"$CLI" import mod.mpq --to imported > import.out 2> import.err; status=$?
[ $status -eq 1 ] || fail "import with a wrong-sized table should end with 1, not $status"
grep -qF "Tried to import weapons.dat from mod.mpq,but the size of the file was incorrect." import.err \
    || fail "size message: $(cat import.err)"
[ "$(cat import.out)" = "Imported the following files from mod.mpq:
stat_txt.tbl, cmdicons.grp, orders.dat, units.dat" ] || fail "summary: $(cat import.out)"
cmp -s imported/units.dat files/units.dat || fail "imported units.dat differs"
cmp -s imported/orders.dat files/orders.dat || fail "imported orders.dat differs"
cmp -s imported/stat_txt.tbl files/stat_txt.tbl || fail "imported stat_txt.tbl differs"
cmp -s imported/cmdicons.grp files/cmdicons.grp || fail "imported cmdicons.grp differs"
[ ! -e imported/weapons.dat ] || fail "the wrong-sized weapons.dat was written"

(cd mod && smpq -c -q ../strings.mpq rez/stat_txt.tbl) || fail "smpq strings"
"$CLI" import strings.mpq --to nothing 2> err; [ $? -eq 1 ] || fail "an archive without tables"
grep -qF "strings.mpq does not contain any DAT files!" err || fail "no-DAT message"
[ ! -e nothing ] || fail "something was written for an archive without tables"
"$CLI" import notes.txt --to x 2>/dev/null; [ $? -eq 1 ] || fail "a text file imported"
"$CLI" import mod.mpq 2>/dev/null; [ $? -eq 2 ] || fail "import without --to is a usage error"

# ---- patch: the patch program, then the archive it carries ----
"$CLI" patch "my patch.exe" mod.mpq > /dev/null || fail "patch exited $?"
[ -x "my patch.exe" ] || fail "the patch is not executable"
[ "$(smpq -l -q "my patch.exe" | wc -l)" -eq 5 ] || fail "smpq does not see the archive in the patch"
[ "$(head -c 2 "my patch.exe")" = "MZ" ] || fail "the patch is no Windows program"
tail -c "$(wc -c < mod.mpq)" "my patch.exe" | cmp -s - mod.mpq || fail "the patch carries another archive"
"$CLI" patch bad.exe notes.txt 2>/dev/null; [ $? -eq 1 ] || fail "a patch of a text file"

# over an existing patch only the archive is replaced; what is in front of it stays
front=$(( $(wc -c < "my patch.exe") - $(wc -c < mod.mpq) ))
head -c $front "my patch.exe" > front.before
"$CLI" patch "my patch.exe" strings.mpq > patch.out || fail "patch over a patch exited $?"
grep -qF "Replaced the archive inside my patch.exe" patch.out || fail "patch over a patch: $(cat patch.out)"
head -c $front "my patch.exe" | cmp -s - front.before || fail "the program in front changed"
tail -c +$((front + 1)) "my patch.exe" | cmp -s - strings.mpq || fail "the archive was not replaced"
[ "$(smpq -l -q "my patch.exe" | awk '{print $NF}')" = "rez/stat_txt.tbl" ] || fail "smpq does not see the new archive"

# a patch given as the archive: its archive goes into the new patch, not its program
"$CLI" patch second.exe "my patch.exe" > /dev/null || fail "patch from a patch exited $?"
tail -c "$(wc -c < strings.mpq)" second.exe | cmp -s - strings.mpq ||
    fail "the patch made from a patch carries another archive"

# a file that is no patch is kept unless --force; a bare archive is no patch either
echo "my own program" > other.exe
"$CLI" patch other.exe mod.mpq 2> err; [ $? -eq 1 ] || fail "a file without archive was overwritten"
grep -qF "exists and is no self-executing patch" err || fail "refusal message: $(cat err)"
[ "$(cat other.exe)" = "my own program" ] || fail "the refused file changed"
cp strings.mpq bare.exe
"$CLI" patch bare.exe mod.mpq 2>/dev/null; [ $? -eq 1 ] || fail "a bare archive was taken for a patch"
cmp -s bare.exe strings.mpq || fail "the refused archive changed"
"$CLI" patch other.exe mod.mpq --force > /dev/null || fail "--force exited $?"
[ -x other.exe ] && [ "$(smpq -l -q other.exe | wc -l)" -eq 5 ] || fail "--force did not write a patch"

# ---- extract-defaults: placeholders replaced, the person's files kept unless forced ----
mkdir home && cp -r "$BUILD/Formats" home/ || fail "no Formats beside the tool"
if [ -x "$BUILD/ostrel-make-defaults" ]; then "$BUILD/ostrel-make-defaults" home > /dev/null || fail "placeholders"; fi
mkdir -p home/Default && echo "my own images" > home/Default/images.tbl
mkdir -p game/tileset game/unit/cmdbtns
head -c 1024 /dev/urandom > game/tileset/badlands.wpe
{ head -c 300 /dev/urandom; printf '\014'; head -c 768 /dev/urandom; } > game/unit/cmdbtns/ticon.pcx
mkdir -p gamefiles/arr gamefiles/rez
cp files/*.dat gamefiles/arr/ && cp files/images.tbl files/sfxdata.tbl files/portdata.tbl files/mapdata.tbl gamefiles/arr/
cp files/stat_txt.tbl gamefiles/rez/ && cp -r game/unit gamefiles/ && cp -r game/tileset gamefiles/
cp files/cmdicons.grp gamefiles/unit/cmdbtns/
mkdir sc && (cd gamefiles && smpq -c -q ../sc/StarDat.mpq arr/*.dat arr/*.tbl rez/stat_txt.tbl unit/cmdbtns/cmdicons.grp \
    tileset/badlands.wpe unit/cmdbtns/ticon.pcx) || fail "smpq StarDat.mpq"

OSTREL_HOME="$WORK/home" "$CLI" extract-defaults --game sc > extract.out 2> extract.err || fail "extract-defaults: $(cat extract.err)"
cmp -s home/Default/units.dat files/units.dat || fail "units.dat not taken from the game"
cmp -s home/Default/stat_txt.tbl files/stat_txt.tbl || fail "stat_txt.tbl not taken"
cmp -s home/Default/cmdicons.grp files/cmdicons.grp || fail "cmdicons.grp not taken"
[ "$(cat home/Default/images.tbl)" = "my own images" ] || fail "the person's images.tbl was replaced without --force"
grep -q "kept    images.tbl" extract.out || fail "the kept file is not named"
[ "$(wc -c < home/Default/IconPal.pal)" -eq 1024 ] || fail "IconPal.pal"
[ "$(wc -c < home/Default/Units.pal)" -eq 1024 ] || fail "Units.pal"
cmp -s home/Default/Units.pal home/Default/Terrain.pal || fail "Units.pal and Terrain.pal differ"
# the icon palette is the PCX's, one unused byte after each colour
expected=$(tail -c 768 game/unit/cmdbtns/ticon.pcx | od -An -v -tx1 | tr -d ' \n')
actual=$(od -An -v -tx1 home/Default/IconPal.pal | tr -d ' \n' | sed 's/\(......\)../\1/g')
[ "$expected" = "$actual" ] || fail "IconPal.pal is not the PCX palette"

OSTREL_HOME="$WORK/home" "$CLI" extract-defaults --game sc --force > /dev/null 2>&1 || fail "extract-defaults --force"
cmp -s home/Default/images.tbl files/images.tbl || fail "--force did not replace images.tbl"

# without --game: the game folder of the settings
printf '[Files]\r\nSC=%s\r\n' "$WORK/sc" > home/Ostrel.ini
rm home/Default/units.dat
WINEPREFIX="$WORK/nowine" OSTREL_HOME="$WORK/home" "$CLI" extract-defaults > /dev/null 2>&1 || fail "the settings' game folder"
cmp -s home/Default/units.dat files/units.dat || fail "units.dat not taken through the settings' game folder"
rm home/Ostrel.ini

WINEPREFIX="$WORK/nowine" OSTREL_HOME="$WORK/home" "$CLI" extract-defaults 2> err; [ $? -eq 1 ] || fail "no game found"
grep -q -- "--game DIR" err || fail "the no-game message should name --game"
OSTREL_HOME="$WORK/home" "$CLI" extract-defaults --game "$WORK/none" 2>/dev/null; [ $? -eq 1 ] || fail "missing game folder"
# ---- extract-defaults --names-from: names from a mod's tables, the person's lines kept ----
mkdir -p home/Data mod
printf 'Image #0\nMy image\nImage #2\nNone\n' > home/Data/images.txt
{ printf '\001\000\000\000\002\000\000\000'; head -c 37954 /dev/zero; } > mod/IMAGES.DAT
printf '\002\000\006\000\035\000unit\\terran\\marine.grp\000zerg\\avenger.grp\000' > mod/images.tbl
OSTREL_HOME="$WORK/home" "$CLI" extract-defaults --names-from mod > names.out 2> names.err || fail "--names-from: $(cat names.err)"
[ "$(cat home/Data/images.txt)" = "$(printf 'terran\\marine\nMy image\nImage #2\nNone')" ] \
    || fail "names written: $(cat home/Data/images.txt)"
grep -q "names   images.txt: 1 named, 1 still numbered" names.out || fail "names report: $(cat names.out)"
# what gave no names is said, with the reason
head -c 100 /dev/zero > mod/sprites.dat
OSTREL_HOME="$WORK/home" "$CLI" extract-defaults --names-from mod > names.out 2> names.err || fail "--names-from again"
grep -qx "skipped sprites.dat: 100 bytes, where a sprites table has [0-9]*" names.err || fail "skipped: $(cat names.err)"
grep -qx "skipped sfxdata.tbl: not in the folder" names.err || fail "skipped string table: $(cat names.err)"
grep -q "skipped images" names.err && fail "a table that was read is named as skipped"
# a folder without any of the tables is an error, and nothing is written
mkdir empty && cp home/Data/images.txt images.before
OSTREL_HOME="$WORK/home" "$CLI" extract-defaults --names-from empty > names.out 2> names.err; [ $? -eq 1 ] || fail "empty folder"
grep -q "holds none of the tables" names.err || fail "empty folder message: $(cat names.err)"
[ ! -s names.out ] && cmp -s home/Data/images.txt images.before || fail "an empty folder named something"
OSTREL_HOME="$WORK/home" "$CLI" extract-defaults --names-from "$WORK/none" 2>/dev/null; [ $? -eq 1 ] || fail "missing names folder"
OSTREL_HOME="$WORK/home" "$CLI" extract-defaults --names-from mod --game sc 2>/dev/null; [ $? -ne 0 ] || fail "--names-from with --game"
echo "archive commands: ok"
