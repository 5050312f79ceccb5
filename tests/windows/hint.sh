# The console program's line on a missing game directory fits Windows: it names the registry file where
# Windows keeps it (%APPDATA%) and no front-end menu, since no front-end runs there.
hintAppData=$(win cmd /c echo %APPDATA% | unixLines)
hintExpected="; set it as Dir=FOLDER under [HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Total Annihilation] in $hintAppData\\prospectra\\registry.ini"
mkdir -p "$work/hint"
(cd "$work/hint" && win "$windows/prospectra.exe" -m "${maps[0]}.tnt" -o picture.tga -k reclaimable -v 1 -r metal -c red -n \
  </dev/null >/dev/null 2>"$work/hint.err") && hintStatus=0 || hintStatus=$?
hintLine=$(unixLines <"$work/hint.err" | grep '^No game directory' || true)
check "prospectra.exe without a game ends with exit status 2 ($hintStatus)" test "$hintStatus" = 2
hintFitsWindows() { [[ -n $hintAppData && $hintLine == "No game directory: "*"$hintExpected" ]]; }
check "prospectra.exe tells how to set the game directory on Windows, and no front-end menu" hintFitsWindows
