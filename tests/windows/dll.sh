# The archive library as other Windows programs bind it: tests/windows/dll/hpiutil_client.c, built with the
# cross compiler, loads hpiutil.dll with LoadLibrary and takes every function by GetProcAddress; built for
# Linux from the same source, it takes libhpiutil.so through dlopen. Both list, extract and pack archives
# of every method and key, and try what the calls must refuse: the same answers and the same bytes.
dll=$work/dll
mkdir -p "$dll"
flags=(-std=c11 -O2 -Wall -Wextra -Werror -I "$root/hpiutil/include")
if ! cc "${flags[@]}" "$root/tests/windows/dll/hpiutil_client.c" -o "$dll/hpiutil_client" -ldl ||
   ! x86_64-w64-mingw32-gcc-posix "${flags[@]}" "$root/tests/windows/dll/hpiutil_client.c" -o "$dll/hpiutil_client.exe"; then
  check "the C program that binds the archive library builds for both systems" false
  return
fi
library=$(win winepath -w "$windows/hpiutil.dll" | unixLines)
linuxClient() { "$dll/hpiutil_client" "$linux/libhpiutil.so" "$@"; }
windowsClient() { win "$dll/hpiutil_client.exe" "$library" "$@" | unixLines; }
runBoth() { # runBoth OUT-PREFIX ARGUMENTS...: each system's client, its output and exit status in
  # "OUT-PREFIX linux.txt" and "OUT-PREFIX windows.txt"; {system} in an argument becomes the system's name
  local out=$1 system status
  shift
  for system in linux windows; do
    "${system}Client" "${@//\{system\}/$system}" >"$out $system.txt" 2>&1 && status=0 || status=$?
    echo "exit status $status" >>"$out $system.txt"
  done
}
bothAnswered() { # bothAnswered OUT-PREFIX: the same lines on both systems, every call as it must be
  cmp -s "$1 linux.txt" "$1 windows.txt" && ! grep -q WRONG "$1 linux.txt" && tail -n 1 "$1 linux.txt" | grep -qx 'exit status 0'
}

exported=$(sed -n '/^EXPORTS/,$s/^ \+\([A-Za-z_][A-Za-z0-9_]*\)$/\1/p' "$root/hpiutil/hpiutil.def" | sort)
bindsEveryExport() { bothAnswered "$dll/names" && [[ $(sed '$d' "$dll/names linux.txt" | sort) == "$exported" ]]; }
runBoth "$dll/names" names
check "the C program binds every function hpiutil.def exports, from hpiutil.dll as from libhpiutil.so" bindsEveryExport

# The folder packed: text that compresses, a picture's bytes that do not, over two chunks; an empty file
# and an empty folder; names with spaces and mixed case.
content=$dll/content
mkdir -p "$content/Maps/Big" "$content/Empty Folder"
head -c 3000 "$root/README.md" >"$content/Maps/Small Map.txt"
{ head -c 70000 "$root/README.md"; head -c 50000 "$root/docs/batch-gallery.png"; } >"$content/Maps/Big/Text and Picture.bin"
: >"$content/empty.txt"

# Each archive listed and extracted by both; its files read through HPIOpenFile and HPIGet, extracted by
# path and by entry number, all three the packed files.
givesPackedFiles() { # givesPackedFiles OUT-PREFIX FOLDER: each way of reading on each system gives FOLDER
  local system tree
  for system in linux windows; do
    for tree in read file entry; do
      diff -r "$2" "$1 $system/$tree" || return 1
    done
  done
}
readBoth() { # readBoth NAME ARCHIVE FOLDER-OF-ITS-FILES
  local name=$1 archive=$2 expected=$3
  runBoth "$dll/$name" read "$archive" "$dll/$name {system}"
  check "hpiutil.dll lists and reads $name as libhpiutil.so does" bothAnswered "$dll/$name"
  check "the C program's list of the files of $name is hpitool's" \
    cmp -s <(sed -n '/^-- files$/,/^-- entries$/{/^--/d;p}' "$dll/$name windows.txt") <("$linux/hpitool" list "$archive")
  check "both libraries give the files of $name as they were packed: read, extracted by path and by entry" \
    givesPackedFiles "$dll/$name" "$expected"
}
for method in stored lz77 zlib; do
  for key in 0 0x5a; do
    for chunks in on off; do
      name="$method key $key chunks $chunks"
      "$linux/hpitool" pack --method "$method" --key "$key" --encrypt-chunks "$chunks" "$content" "$dll/$name.hpi" >/dev/null
      readBoth "$name" "$dll/$name.hpi" "$content"
    done
  done
done
real=$root/../shared/realdata/archives/deployablebridgev6.ufo
if [[ -f $real ]]; then
  "$linux/hpitool" extract "$real" "$dll/community files" >/dev/null
  readBoth "a community archive" "$real" "$dll/community files"
fi

# Archives packed through the library's calls: the same bytes on both systems where the method is the
# library's own (zlib's bytes are the compressor's: libdeflate on Linux, zlib on Windows), and the same
# files in all.
source="$content/Maps/Big/Text and Picture.bin"
mkdir -p "$dll/expected/Empty/Deeper" "$dll/expected/Disk" "$dll/expected/Memory"
cp "$source" "$dll/expected/Disk/file.bin"
cp "$source" "$dll/expected/Memory/copy.bin"
methods=(stored lz77 zlib)
for method in 0 1 2; do
  for encryption in "0 1" "0xa5 0"; do
    name="${methods[method]} key ${encryption% *} chunks ${encryption#* }"
    # shellcheck disable=SC2086 # the key and the inner encryption are two words
    runBoth "$dll/packed $name" pack "$source" "$dll/packed $name {system}.hpi" "$method" $encryption
    check "hpiutil.dll packs $name through the calls as libhpiutil.so does" bothAnswered "$dll/packed $name"
    if ((method != 2)); then
      check "hpiutil.dll packs the bytes libhpiutil.so packs, $name" cmp "$dll/packed $name linux.hpi" "$dll/packed $name windows.hpi"
    fi
    "$linux/hpitool" extract "$dll/packed $name windows.hpi" "$dll/packed $name extracted" >/dev/null 2>&1 || true
    check "an archive hpiutil.dll packs holds the folders and files it was given, $name" \
      diff -r "$dll/expected" "$dll/packed $name extracted"
  done
done
mkdir -p "$dll/one file"
"$dll/hpiutil_client" "$linux/libhpiutil.so" pack-file "$source" "$dll/one file linux.hpi" >/dev/null
windowsClient pack-file "$(win winepath -w "$source" | unixLines)" "$dll/one file windows.hpi" >/dev/null || true
"$linux/hpitool" extract "$dll/one file windows.hpi" "$dll/one file extracted" >/dev/null 2>&1 || true
check "HPIPackFile of hpiutil.dll packs one file under its bare name from a Windows path" \
  diff <(printf '%s\n' "Text and Picture.bin") <(ls "$dll/one file extracted")
check "HPIPackFile of hpiutil.dll packs the file's bytes" cmp "$source" "$dll/one file extracted/Text and Picture.bin"
check "HPIPackFile of hpiutil.dll and of libhpiutil.so hold the same files" \
  diff <("$linux/hpitool" list "$dll/one file linux.hpi") <("$linux/hpitool" list "$dll/one file windows.hpi")

# What must be refused: archives that do not open, files that are not there, handles and blocks the
# library did not hand out, names and methods it does not take; and nothing written for any of them.
runBoth "$dll/refusals" refusals "$dll/zlib key 0x5a chunks on.hpi" "$content/Maps/Small Map.txt" "$dll/refusals {system}"
check "hpiutil.dll refuses what it must, as libhpiutil.so does" bothAnswered "$dll/refusals"
nothingWritten() { [[ -z $(find "$dll/refusals linux" "$dll/refusals windows" -mindepth 1) ]]; }
check "nothing is written where the refused calls were to write" nothingWritten

# The game directory and the hint, each system from its own record: registry.ini on Linux, the
# installer's registry value on Windows; then with none recorded, the hint alone.
mkdir -p "$dll/config/prospectra" "$dll/no config" "$dll/home"
printf '[%s]\nDir=%s\n' 'HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Total Annihilation' \
  "$work/demo" >"$dll/config/prospectra/registry.ini"
key='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Total Annihilation'
win reg add "$key" /v Dir /d "$(win winepath -w "$work/demo" | unixLines)" /f /reg:64 >/dev/null 2>&1
windowsClient game >"$dll/game windows.txt" 2>&1 || true
win reg delete "$key" /f /reg:64 >/dev/null 2>&1
windowsClient game >"$dll/no game windows.txt" 2>&1 || true
# Linux also looks in a Wine prefix and Steam's libraries: empty ones here.
XDG_CONFIG_HOME=$dll/config HOME=$dll/home WINEPREFIX=$dll/home/wine linuxClient game >"$dll/game linux.txt" 2>&1 || true
XDG_CONFIG_HOME="$dll/no config" HOME=$dll/home WINEPREFIX=$dll/home/wine linuxClient game >"$dll/no game linux.txt" 2>&1 || true
answers() { # answers FILE DIRECTORY-LINE HINT-PATTERN: every call as it must be, and these two lines
  ! grep -q WRONG "$1" && grep -qxF "directory: $2" "$1" && grep -qx "hint: $3" "$1"
}
for system in linux windows; do
  [[ $system == linux ]] && demo=$work/demo || demo=$(win winepath -w "$work/demo" | unixLines)
  check "GetTADirectory of the $system library gives the recorded game, and no hint" \
    answers "$dll/game $system.txt" "$demo" ""
  check "GetTADirectory of the $system library gives nothing when no game is recorded, and a hint" \
    answers "$dll/no game $system.txt" "" "No game directory.*"
done
