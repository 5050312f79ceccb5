# File names on Windows: letters beyond ASCII in archives, folders and game folders; names that Windows keeps
# for devices or would change; paths longer than 260 characters. Where Linux does the same, the same bytes.
names=$work/names
mkdir -p "$names"

# namesRun OUT COMMAND...: the command's standard error (without CR) and its exit status into OUT.
namesRun() {
  local out=$1 status
  shift
  "$@" </dev/null >/dev/null 2>"$out.raw" && status=0 || status=$?
  { unixLines <"$out.raw"; echo "exit status $status"; } >"$out"
  rm -f -- "$out.raw"
}
# namesListing FOLDER: every file and folder below FOLDER, one per line, sorted.
namesListing() { (cd "$1" && find . -mindepth 1 | LC_ALL=C sort); }
# namesSameList ARCHIVE-A ARCHIVE-B: the Linux tool lists both alike (names, sizes, order).
namesSameList() { cmp -s <("$linux/hpitool" list "$1") <("$linux/hpitool" list "$2"); }
# namesSurvey RUNNER PROGRAM GAME MAP OUT: one survey of MAP into OUT.tga and OUT.json, messages in OUT.err.
namesSurvey() {
  namesRun "$5.err" $1 "$2" --game "$3" -m "$4.tnt" -o "$5.tga" -k reclaimable -v 1 -r metal -c red -n --totals "$5.json"
}

# Letters beyond ASCII in every name the programs are given.
surveyed=${found[0]}
namesSurvey "" "$linux/prospectra" "$work/demo" "$surveyed" "$names/linux"
for letters in "Karten Ä ö ß" "地图" "Карты"; do
  place=$names/$letters
  content="$place/Inhalt $letters"
  mkdir -p "$content/Unter $letters"
  printf 'ä ö ß\n' >"$content/$letters.txt"
  head -c 5000 "$root/README.md" >"$content/Unter $letters/Teil $letters.txt"
  "$linux/hpitool" pack "$content" "$place/linux.hpi" >/dev/null
  namesRun "$place/pack" win "$windows/hpitool.exe" pack "$content" "$place/$letters.hpi"
  check "hpitool.exe packs the folder 'Inhalt $letters' into '$letters.hpi', with the names Linux gives" \
    namesSameList "$place/linux.hpi" "$place/$letters.hpi"
  "$linux/hpitool" list "$place/linux.hpi" >"$place/linux.list"
  win "$windows/hpitool.exe" list "$place/$letters.hpi" 2>&1 | unixLines >"$place/windows.list" || true
  check "hpitool.exe lists '$letters.hpi' and prints its names as Linux does" cmp -s "$place/linux.list" "$place/windows.list"
  namesRun "$place/extract" win "$windows/hpitool.exe" extract "$place/$letters.hpi" "$place/Aus $letters"
  check "hpitool.exe extracts '$letters.hpi' whole into 'Aus $letters'" diff -r "$content" "$place/Aus $letters"

  cp -r "$work/demo" "$place/Spiel $letters"
  namesSurvey win "$windows/prospectra.exe" "$place/Spiel $letters" "$surveyed" "$place/Bild $letters"
  check "prospectra.exe surveys $surveyed of the game folder 'Spiel $letters' into 'Bild $letters.tga' as Linux does" \
    cmp -s "$names/linux.tga" "$place/Bild $letters.tga"
  check "prospectra.exe appends the totals of $surveyed to 'Bild $letters.json' as Linux does" \
    cmp -s "$names/linux.json" "$place/Bild $letters.json"
  # A map that is not there: the message names it, letters and all, on both systems.
  namesSurvey "" "$linux/prospectra" "$place/Spiel $letters" "Karte $letters" "$place/missing-linux"
  namesSurvey win "$windows/prospectra.exe" "$place/Spiel $letters" "Karte $letters" "$place/missing-windows"
  check "prospectra.exe names the missing map 'Karte $letters.tnt' in its message as Linux does" \
    cmp -s "$place/missing-linux.err" "$place/missing-windows.err"
done

# The programs themselves in a folder named so: prospectra.exe binds hpiutil.dll beside it and finds its help.
programs="$names/Programme 地图 Карты"
mkdir -p "$programs"
cp "$windows/prospectra.exe" "$windows/hpiutil.dll" "$windows/Prospectra.txt" "$programs/"
namesSurvey win "$programs/prospectra.exe" "$work/demo" "$surveyed" "$programs/Bild"
check "prospectra.exe in the folder 'Programme 地图 Карты' binds hpiutil.dll there and surveys as Linux does" \
  cmp -s "$names/linux.tga" "$programs/Bild.tga"
check "prospectra.exe in the folder 'Programme 地图 Карты' shows its help file" \
  cmp -s <(cd "$names" && win "$programs/prospectra.exe" --help 2>/dev/null | unixLines | tail -n 3) <(tail -n 3 "$windows/Prospectra.txt" | unixLines)

# On a console window (here a terminal through script): the names show as their letters, not as the bytes
# of another code page.
namesOnConsole() { # namesOnConsole TEXT COMMAND...: TEXT (spaces aside) shows on COMMAND's console
  local text=$1 shown
  shift
  shown=$(script -qec "$(printf '%q ' "$@")" /dev/null </dev/null | sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' | tr -d '\r ') || true
  [[ $shown == *"${text// /}"* ]]
}
check "hpitool.exe shows the names of '地图.hpi' on the console" \
  namesOnConsole "Unter 地图\\Teil 地图.txt" "$wine" "$windows/hpitool.exe" list "$names/地图/地图.hpi"
check "prospectra.exe shows the name of a missing map 'Карта Ä.tnt' on the console" \
  namesOnConsole "Unable to open map file: Карта Ä.tnt" "$wine" "$windows/prospectra.exe" --game "$work/demo" -m "Карта Ä.tnt" -o "$names/x.tga" -k a -v 1 -n

# Names Windows keeps for devices or would change, inside an archive: Linux extracts each as a plain file;
# hpitool.exe refuses each by name and writes the others.
reserved=$names/reserved
logs=$names/logs # the messages, kept out of the folders whose contents are compared
refused=(CON NUL aux.tnt com1.txt LPT9 "x." "y " "a:b" "nul .txt" "sub/prn.txt" "dot./f.txt" "Aux/inside.txt")
mkdir -p "$reserved/content/sub" "$reserved/content/dot." "$reserved/content/Aux" "$logs"
for name in "${refused[@]}" ok.txt sub/fine.txt; do printf '%s\n' "$name" >"$reserved/content/$name"; done
"$linux/hpitool" pack "$reserved/content" "$reserved/reserved.hpi" >/dev/null
namesRun "$logs/linux-extract" "$linux/hpitool" extract "$reserved/reserved.hpi" "$reserved/linux-out"
check "hpitool on Linux extracts every name of that archive as a plain file" diff -r "$reserved/content" "$reserved/linux-out"
namesListing "$reserved" >"$logs/before"
namesRun "$logs/extract" win "$windows/hpitool.exe" extract "$reserved/reserved.hpi" "$reserved/windows-out"
namesAllRefused() {
  local name inner
  for name in "${refused[@]}"; do
    inner=${name//\//\\}
    grep -qF "hpitool: refusing inner path '$inner': " "$logs/extract" || { echo "not refused: $inner" >&2; return 1; }
  done
  tail -n 1 "$logs/extract" | grep -qx "exit status 1"
}
check "hpitool.exe refuses each entry named as a device, with a trailing dot or space or with ':', by name, status 1" \
  namesAllRefused
check "hpitool.exe writes the other entries of that archive, and nothing else" \
  cmp -s <(namesListing "$reserved/windows-out") <(printf '%s\n' ./ok.txt ./sub ./sub/fine.txt)
check "hpitool.exe writes nothing beside its destination folder" \
  cmp -s <(namesListing "$reserved" | grep -v '^\./windows-out') "$logs/before"
namesListing "$reserved" >"$logs/before"
namesRun "$logs/named" win "$windows/hpitool.exe" extract "$reserved/reserved.hpi" "$reserved/named-out" "AUX.TNT"
check "hpitool.exe refuses an entry asked for by a device's name" \
  grep -qF "hpitool: refusing inner path 'AUX.TNT': 'AUX.TNT' is the name of a device on Windows" "$logs/named"
rm -rf -- "$reserved/named-out"
namesRun "$logs/into" win "$windows/hpitool.exe" extract "$reserved/reserved.hpi" "$reserved/out."
check "hpitool.exe refuses to extract into a folder 'out.' (Windows would make 'out'), status 1" \
  cmp -s "$logs/into" <(printf '%s\n' "hpitool: cannot extract into $reserved/out.: 'out.' ends in a dot, which Windows drops from a name" "exit status 1")
namesRun "$logs/packed" win "$windows/hpitool.exe" pack "$reserved/content" "$reserved/aux.hpi"
check "hpitool.exe refuses to pack into 'aux.hpi', status 1" \
  cmp -s "$logs/packed" <(printf '%s\n' "hpitool: cannot start archive $reserved/aux.hpi: 'aux.hpi' is the name of a device on Windows" "exit status 1")
# The pictures and totals files the user names: a clear error and status 2, no write anywhere.
namesPictureRefused() { # namesPictureRefused PICTURE NAME: the message and status of a refused picture
  local log=$logs/picture
  namesRun "$log" win "$windows/prospectra.exe" --game "$work/demo" -m "$surveyed.tnt" -o "$1" -k reclaimable -v 1 -n
  cmp -s "$log" <(printf '%s\n' "$1: Not a name for a picture: $2" "exit status 2")
}
check "prospectra.exe refuses the picture 'CON' with status 2" \
  namesPictureRefused "$reserved/CON" "'CON' is the name of a device on Windows"
check "prospectra.exe refuses the picture 'aux.tga' with status 2" \
  namesPictureRefused "$reserved/aux.tga" "'aux.tga' is the name of a device on Windows"
check "prospectra.exe refuses the picture 'x.' with status 2" \
  namesPictureRefused "$reserved/x." "'x.' ends in a dot, which Windows drops from a name"
check "prospectra.exe refuses the picture 'p:q.tga' with status 2" \
  namesPictureRefused "$reserved/p:q.tga" "'p:q.tga' holds ':', which Windows does not take in a name"
check "prospectra.exe refuses a picture in a folder 'nul' with status 2" \
  namesPictureRefused "$reserved/nul/p.tga" "'nul' is the name of a device on Windows"
check "prospectra.exe refuses the picture 'CON' in the working folder with status 2" \
  namesPictureRefused CON "'CON' is the name of a device on Windows"
namesRun "$logs/totals" win "$windows/prospectra.exe" --game "$work/demo" -m "$surveyed.tnt" -o "$reserved/pic.tga" \
  -k reclaimable -v 1 -r metal -c red -n --totals "$reserved/con.json"
check "prospectra.exe writes the picture but refuses the totals file 'con.json', status 2" \
  cmp -s "$logs/totals" <(printf '%s\n' "$reserved/con.json: Not a name for a file: 'con.json' is the name of a device on Windows" "exit status 2")
rm -f -- "$reserved/pic.tga"
check "hpitool.exe and prospectra.exe write nothing for any of the refused names" \
  cmp -s <(namesListing "$reserved") "$logs/before"

# Paths longer than 260 characters: the game folder, the picture and totals, an archive, the folder it is
# packed from and the one it is extracted to.
long=$names/long
for part in "erste Ebene mit einem langen Namen" "second level with a rather long name" "третий уровень с длинным именем" \
            "fourth level with a rather long name" "fifth level with a rather long name" "sixth level, and still more" \
            "seventh level with a rather long name" "eighth level with a rather long name"; do
  long=$long/$part
done
check "the long folder's path is longer than 260 characters" test "$(printf 'Z:%s' "$long" | LC_ALL=C.UTF-8 wc -m)" -gt 300
mkdir -p "$long/out" "$long/content/a folder"
cp -r "$work/demo" "$long/game"
namesSurvey win "$windows/prospectra.exe" "$long/game" "$surveyed" "$long/out/$surveyed"
check "prospectra.exe surveys $surveyed of a game folder with a long path into a long path as Linux does" \
  cmp -s "$names/linux.tga" "$long/out/$surveyed.tga"
check "prospectra.exe appends the totals of $surveyed to a file with a long path as Linux does" \
  cmp -s "$names/linux.json" "$long/out/$surveyed.json"
printf 'deep\n' >"$long/content/a folder/deep.txt"
head -c 70000 "$root/README.md" >"$long/content/readme.txt"
namesRun "$long/pack" win "$windows/hpitool.exe" pack "$long/content" "$long/archive.hpi"
"$linux/hpitool" pack "$long/content" "$names/long.hpi" >/dev/null
check "hpitool.exe packs a folder with a long path into an archive with a long path" \
  namesSameList "$names/long.hpi" "$long/archive.hpi"
namesRun "$long/extract" win "$windows/hpitool.exe" extract "$long/archive.hpi" "$long/extracted/and deeper"
check "hpitool.exe extracts that archive whole into a folder with a long path" diff -r "$long/content" "$long/extracted/and deeper"
