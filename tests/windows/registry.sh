# The game found through the installer's registry value, in either view of the registry, as Linux finds it
# through --game. Surveys the first map of the demo.
"$linux/prospectra" --game "$work/demo" -m "${found[0]}.tnt" -o "$work/linux-one.tga" -k reclaimable -v 1 -r metal -c red -n \
  </dev/null >/dev/null
key='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Total Annihilation'
gameForWindows=$(win winepath -w "$work/demo" | unixLines)
for view in 64 32; do
  win reg add "$key" /v Dir /d "$gameForWindows" /f /reg:$view >/dev/null 2>&1
  (cd "$windows" && win ./prospectra.exe -m "${found[0]}.tnt" -o "$work/registry-$view.tga" -k reclaimable -v 1 -r metal -c red -n \
    </dev/null >/dev/null) || true
  win reg delete "$key" /f /reg:$view >/dev/null 2>&1
  check "prospectra.exe finds the game through the registry's $view-bit view" \
    cmp "$work/linux-one.tga" "$work/registry-$view.tga"
done
