# The front-end's four survey lines of every demo map, on each system, into one picture and totals file
# per map: the same bytes, and the same messages and exit statuses, also for the maps that the console
# program does not find (those kept in .ccx and .gpf archives, and loose ones).
survey() { # survey RUNNER PROGRAM MAP OUT-PREFIX: OUT-PREFIX.tga, .json and .messages
  local runner=$1 program=$2 map=$3 out=$4 line status
  local lines=("-k reclaimable -v 1 -r metal -c red" "-k indestructible -v 1 -r metal -c yellow"
               "-k category -v steamvents -c blue" "-k reclaimable -v 1 -r energy -c green")
  (
    cd "$(dirname -- "$program")"
    for line in "${lines[@]}"; do
      # shellcheck disable=SC2086 # each line is its words
      $runner "$program" --game "$work/demo" -m "$map.tnt" -o "$out.tga" $line -n --totals "$out.json" \
        </dev/null >/dev/null 2>>"$out.err" && status=0 || status=$?
      echo "exit status $status" >>"$out.err"
    done
  )
  # The messages name the picture and the totals file; the rest must match.
  unixLines <"$out.err" | sed "s|$out|OUT|g" >"$out.messages"
}
mkdir -p "$work/surveys"
for map in "${maps[@]}"; do
  survey "" "$linux/prospectra" "$map" "$work/surveys/$map linux"
  survey win "$windows/prospectra.exe" "$map" "$work/surveys/$map windows"
  check "prospectra.exe gives the messages and exit statuses of Linux for $map" \
    cmp "$work/surveys/$map linux.messages" "$work/surveys/$map windows.messages"
  if [[ -f "$work/surveys/$map linux.tga" ]]; then
    check "prospectra.exe draws $map as Linux does" \
      cmp "$work/surveys/$map linux.tga" "$work/surveys/$map windows.tga"
    check "prospectra.exe writes the totals of $map as Linux does" \
      cmp "$work/surveys/$map linux.json" "$work/surveys/$map windows.json"
  fi
done
