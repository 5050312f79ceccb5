# Archives: one packed by each system, listed and extracted by the other.
mkdir -p "$work/content/Sub Folder"
printf 'hello\n' > "$work/content/a.txt"
head -c 70000 "$root/README.md" > "$work/content/Sub Folder/readme part.txt"
"$linux/hpitool" pack --key 0x5a "$work/content" "$work/linux.hpi" >/dev/null
win "$windows/hpitool.exe" pack --key 0x5a "$work/content" "$work/windows.hpi" | unixLines >/dev/null
"$linux/hpitool" list "$work/linux.hpi" > "$work/linux-list.txt"
win "$windows/hpitool.exe" list "$work/linux.hpi" | unixLines > "$work/windows-list.txt"
check "hpitool.exe lists an archive packed on Linux as Linux does" cmp -s "$work/linux-list.txt" "$work/windows-list.txt"
win "$windows/hpitool.exe" extract "$work/linux.hpi" "$work/by-windows" >/dev/null
check "hpitool.exe extracts an archive packed on Linux whole" diff -r "$work/content" "$work/by-windows"
"$linux/hpitool" extract "$work/windows.hpi" "$work/by-linux" >/dev/null
check "an archive packed by hpitool.exe extracts whole on Linux" diff -r "$work/content" "$work/by-linux"
