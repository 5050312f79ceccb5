#!/bin/sh
# Builds the Debian package of a build folder into a temporary folder and checks it: every installed file
# in its place, dependencies found by dpkg-shlibdeps, and no error from lintian when it is installed.
# Usage: check_package.sh CPACK BUILD-FOLDER
set -eu
cpack=$1
build=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log"
  exit 1
fi
set -- "$out"/prospectra_*.deb
deb=$1
[ -f "$deb" ] || { echo "no package made"; cat "$out/cpack.log"; exit 1; }

status=0
dpkg-deb --contents "$deb" | awk '{ print $6 }' >"$out/contents"
for file in \
  ./usr/bin/prospectra ./usr/bin/prospectra-batch ./usr/bin/visual-prospectra ./usr/bin/hpitool \
  ./usr/lib/prospectra/libhpiutil.so \
  ./usr/share/prospectra/Prospectra.txt ./usr/share/prospectra/help.html \
  ./usr/share/prospectra/about.jpg ./usr/share/prospectra/Song.mid \
  ./usr/share/applications/visual-prospectra.desktop \
  ./usr/share/icons/hicolor/scalable/apps/visual-prospectra.svg \
  ./usr/share/metainfo/io.github.prospectra.VisualProspectra.metainfo.xml \
  ./usr/share/man/man1/prospectra.1.gz ./usr/share/man/man1/visual-prospectra.1.gz \
  ./usr/share/man/man1/hpitool.1.gz ./usr/share/man/man1/prospectra-batch.1.gz \
  ./usr/share/doc/prospectra/copyright ./usr/share/doc/prospectra/changelog.gz; do
  grep -qx "$file" "$out/contents" || { echo "missing from the package: $file"; status=1; }
done
# Only the programs' own files: nothing of the build folder's tests, benchmarks or generators.
if grep -v -e '/$' "$out/contents" | grep -v -e '^\./usr/bin/\(prospectra\|prospectra-batch\|visual-prospectra\|hpitool\)$' \
     -e '^\./usr/lib/prospectra/' -e '^\./usr/share/'; then
  echo "unexpected files in the package (above)"
  status=1
fi

depends=$(dpkg-deb --field "$deb" Depends)
for library in libc6 libdeflate0 libqt6widgets6; do
  case "$depends" in
    *"$library"*) ;;
    *) echo "Depends lacks $library: $depends"; status=1 ;;
  esac
done

if command -v lintian >/dev/null 2>&1; then
  # Errors fail the package; the warnings kept on purpose are listed in the README.
  if ! lintian --fail-on error "$deb" >"$out/lintian.log" 2>&1; then
    cat "$out/lintian.log"
    status=1
  fi
fi
exit $status
