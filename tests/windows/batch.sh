# prospectra-batch.exe against Linux's prospectra-batch on the demo installation: the same maps.json, page
# and pictures; the same messages and exit statuses for what a user gets wrong; nothing written outside the
# output folder; and Ctrl+C at the console stops it as SIGINT stops Linux's.
batchWork=$work/batch
mkdir -p "$batchWork"
# Two PNGs are compared by what they hold: Linux deflates with libdeflate and Windows with zlib, so the
# compressed bytes differ while the rows, their filters and the other chunks must not.
batchHelpers() {
  cc -O2 -o "$batchWork/pngcontent" "$root/tests/windows/pngcontent.c" -lz &&
    x86_64-w64-mingw32-gcc-posix -municode -O2 -o "$batchWork/consolestop.exe" "$root/tests/windows/consolestop.c"
}
check "the helpers of the batch's checks build" batchHelpers

# The folder's files and, for each, what it holds, as one text: PNGs by their content, every other file as
# it is. maps.json names no path, so it too must match byte for byte. The state file is the run's own
# bookkeeping (paths and file times as each system writes them) and is left out.
batchFolderText() { # batchFolderText FOLDER
  local file
  for file in "$1"/* "$1"/.[!.]*; do
    [[ -e $file ]] || continue
    echo "== ${file##*/}"
    case $file in
      */.prospectra-batch-state) ;;
      *.png) "$batchWork/pngcontent" "$file" >"$batchWork/png" && md5sum <"$batchWork/png" || echo "no whole PNG" ;;
      *) md5sum <"$file" ;;
    esac
  done
}
batchExe=$(win winepath -w "$windows/prospectra-batch.exe" | unixLines)
# What a folder and the game look like, to see that a run wrote nothing beside its output folder.
batchTree() { find "$@" -printf '%P %y %s %T@\n' | LC_ALL=C sort; }

# The whole demo, each run from a working folder of its own that holds only the output folder afterwards.
mkdir -p "$batchWork/linux" "$batchWork/windows"
batchGameBefore=$(batchTree "$work/demo")
(cd "$batchWork/linux" && "$linux/prospectra-batch" --game "$work/demo" out >/dev/null 2>&1) \
  && batchLinuxStatus=0 || batchLinuxStatus=$?
(cd "$batchWork/windows" && win "$windows/prospectra-batch.exe" --game "$work/demo" out >/dev/null 2>&1) \
  && batchWindowsStatus=0 || batchWindowsStatus=$?
check "prospectra-batch.exe surveys the demo with the exit status of Linux ($batchLinuxStatus)" \
  test "$batchWindowsStatus" = "$batchLinuxStatus"
batchFolderText "$batchWork/linux/out" >"$batchWork/linux.text"
batchFolderText "$batchWork/windows/out" >"$batchWork/windows.text"
check "prospectra-batch.exe writes the files of Linux: TGA, page and maps.json byte for byte, PNGs by content" \
  cmp "$batchWork/linux.text" "$batchWork/windows.text"
check "prospectra-batch.exe lists all ${#maps[@]} demo maps in maps.json" \
  test "$(grep -c '^{"number":' "$batchWork/windows/out/maps.json")" = "${#maps[@]}"
batchNothingBeside() { [[ $(ls -A "$batchWork/windows") == out && $(batchTree "$work/demo") == "$batchGameBefore" ]]; }
check "prospectra-batch.exe writes nothing beside its output folder" batchNothingBeside

# What a user gets wrong: the same messages on either system (CR LF aside), the same exit status, and no
# output folder made. Each runs in $batchWork/wrong; its paths are relative to it, so that they are
# written alike on both systems.
batchWrong=(
  ""
  "--bogus"
  "--jobs"
  "--jobs 0 out"
  "--terrain pink out"
  "first second"
  "--game ../nowhere out"
  "--game ../../demo/totala1.hpi out"
  "--game ../../demo ../../demo/totala1.hpi"
  "out" # and no game directory anywhere
)
# No game for Linux anywhere either: a home, configuration and Wine prefix of nothing.
batchNoHome=(env HOME="$batchWork/nohome" XDG_CONFIG_HOME="$batchWork/nohome/config" WINEPREFIX="$batchWork/nohome/wine")
for arguments in "${batchWrong[@]}"; do
  for system in linux windows; do
    rm -rf -- "${batchWork:?}/wrong"
    mkdir -p "$batchWork/wrong"
    # shellcheck disable=SC2086 # each case is its words
    if [[ $system == linux ]]; then
      (cd "$batchWork/wrong" && "${batchNoHome[@]}" "$linux/prospectra-batch" $arguments >"$batchWork/wrong.out" 2>&1)
    else
      (cd "$batchWork/wrong" && win "$windows/prospectra-batch.exe" $arguments >"$batchWork/wrong.out" 2>&1)
    fi && status=0 || status=$?
    { unixLines <"$batchWork/wrong.out"; echo "exit status $status"; ls -A "$batchWork/wrong"; } >"$batchWork/wrong-$system"
  done
  check "prospectra-batch.exe answers '$arguments' as Linux does" \
    cmp "$batchWork/wrong-linux" "$batchWork/wrong-windows"
done

# Ctrl+C at the console while the batch is under way (the helper presses it once the first map is done):
# the map under way finishes, only whole files stay, the exit status is 130, and the next run goes on.
mkdir -p "$batchWork/stopped"
(cd "$batchWork/stopped" && win "$batchWork/consolestop.exe" "$batchExe" --game "$work/demo" --jobs 1 out \
  >"$batchWork/stopped.out" 2>&1) && status=0 || status=$?
check "Ctrl+C stops prospectra-batch.exe with exit status 130 ($status)" test "$status" = 130
check "Ctrl+C leaves prospectra-batch.exe to say how far it came" \
  grep -q "^Stopped: [0-9]* of ${#maps[@]} maps surveyed" "$batchWork/stopped.out"
# Every file that stayed is the whole run's, and maps.json lists as many maps as there are pictures.
batchStoppedWhole() {
  local file listed
  for file in "$batchWork/stopped/out"/*.tga "$batchWork/stopped/out"/*.png; do
    [[ -e $file ]] || return 1
    cmp -s "$file" "$batchWork/windows/out/${file##*/}" || return 1
  done
  listed=$(grep -c '^{"number":' "$batchWork/stopped/out/maps.json") || return 1
  [[ $(ls "$batchWork/stopped/out"/*.tga | wc -l) == "$listed" && $listed -lt ${#maps[@]} ]] || return 1
  # Nothing half-written beside them.
  [[ $(ls -A "$batchWork/stopped/out" | grep -cvE '\.(tga|png)$') == 3 ]]
}
check "Ctrl+C leaves only whole pictures of prospectra-batch.exe, each listed" batchStoppedWhole
(cd "$batchWork/stopped" && win "$windows/prospectra-batch.exe" --game "$work/demo" out >/dev/null 2>&1) \
  && batchNextStatus=0 || batchNextStatus=$?
batchFolderText "$batchWork/stopped/out" >"$batchWork/stopped.text"
batchWentOn() { [[ $batchNextStatus == 0 ]] && cmp "$batchWork/windows.text" "$batchWork/stopped.text"; }
check "prospectra-batch.exe goes on after Ctrl+C to the whole run's files, exit status 0 ($batchNextStatus)" batchWentOn
