# The zip: what it holds, the programs running from a fresh folder it was unpacked into, and no DLL
# imported that Windows does not bring (the compiler's run-time and zlib are linked in).
zipVersion=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$root/build-windows/CMakeCache.txt")
zipName=prospectra-$zipVersion-windows-x64
zipExpected=(COPYRIGHT.txt Prospectra.txt README.md hpitool.exe hpiutil.def hpiutil.dll hpiutil.h hpiutil.lib
             man/ man/hpitool.txt man/prospectra-batch.txt man/prospectra.txt prospectra-batch.exe prospectra.exe)
zipListed() {
  [[ $(cmake -E tar tf "$root/build-windows/$zipName.zip" | LC_ALL=C sort) == \
     $(printf '%s\n' "$zipName/" "${zipExpected[@]/#/$zipName/}" | LC_ALL=C sort) ]]
}
check "$zipName.zip holds the programs, the library, README, copyright and manual pages" zipListed
rm -rf -- "${work:?}/zip"
mkdir -p "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$root/build-windows/$zipName.zip") || true
zipped=$work/zip/$zipName
# No backspaces or escapes of a terminal's bold and underlining.
zipPlainText() { [[ -s $zipped/man/prospectra.txt ]] && ! grep -q $'[\b\e]' "$zipped"/man/*.txt; }
check "the zip's manual pages are plain text" zipPlainText

# Windows' own DLLs, and ours beside the programs.
zipSystemDlls='^(kernel32|msvcrt|ucrtbase|advapi32|bcrypt|user32|shell32|ole32|ntdll|api-ms-win-.*|hpiutil)\.dll$'
for program in "$zipped"/*.exe "$zipped"/*.dll; do
  zipImports=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\s*DLL Name: //p') || zipImports=
  check "${program##*/} imports only Windows' own DLLs: ${zipImports//$'\n'/ }" \
    test -n "$zipImports" -a -z "$(grep -viE "$zipSystemDlls" <<<"$zipImports")"
done

# Each program from the unpacked folder, run from elsewhere: they find their library and help beside them.
mkdir -p "$work/zip-run"
zipRun() ( cd "$work/zip-run" && "$@" </dev/null 2>&1 | unixLines )
zipRun "$linux/prospectra" --game "$work/demo" -m "${found[0]}.tnt" -o linux.tga -k reclaimable -v 1 -r metal -c red -n \
  >/dev/null || true
zipRun win "$zipped/prospectra.exe" --game "$work/demo" -m "${found[0]}.tnt" -o windows.tga -k reclaimable -v 1 \
  -r metal -c red -n >/dev/null || true
check "prospectra.exe from the zip surveys ${found[0]} as Linux does" cmp -s "$work/zip-run/"{linux,windows}.tga
zipRun win "$zipped/prospectra.exe" --help >"$work/zip-run/help.txt" || true
# After the program's banner.
zipHelpShown() { tail -c "$(wc -c <"$zipped/Prospectra.txt")" "$work/zip-run/help.txt" | cmp -s - "$zipped/Prospectra.txt"; }
check "prospectra.exe from the zip prints the help text beside it" zipHelpShown
zipArchive=$work/demo/totala1.hpi
zipRun "$linux/hpitool" list "$zipArchive" >"$work/zip-run/linux-list.txt" || true
zipRun win "$zipped/hpitool.exe" list "$zipArchive" >"$work/zip-run/windows-list.txt" || true
check "hpitool.exe from the zip lists ${zipArchive##*/} as Linux does" cmp -s "$work/zip-run/"{linux,windows}-list.txt
zipRun "$linux/prospectra-batch" --game "$work/demo" --quiet linux-out >/dev/null || true
zipRun win "$zipped/prospectra-batch.exe" --game "$work/demo" --quiet windows-out >/dev/null || true
check "prospectra-batch.exe from the zip writes the maps.json of Linux" \
  cmp -s "$work/zip-run/"{linux,windows}-out/maps.json
