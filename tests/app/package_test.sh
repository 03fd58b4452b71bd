#!/usr/bin/env bash
# The Debian package as a player gets it: CPack makes it from this build, dpkg -x unpacks
# it into a scratch root (no root rights, nothing touches the system), and the unpacked
# game draws its first frame headless, reading its content from beside itself.
# usage: package_test.sh BUILD_DIR
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL $1"
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(tail -5 "$work/cpack.log")"
deb=$(ls "$work"/pkg/cooravel_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no package was made: $(tail -5 "$work/cpack.log")"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsqlite3-0 libcurl4 fonts-wqy-microhei; do
  [[ "$depends" == *"$needed"* ]] || fail "the package does not depend on $needed: $depends"
done

dpkg -x "$deb" "$work/root" || fail "dpkg -x could not unpack $deb"
game="$work/root/usr/bin/cooravel"
for f in "$game" "$work/root/usr/bin/cooravel-services" \
  "$work/root/usr/share/applications/cooravel.desktop" \
  "$work/root/usr/share/icons/hicolor/256x256/apps/cooravel.png" \
  "$work/root/usr/share/cooravel/content/feeding/levels.json"; do
  [ -e "$f" ] || fail "the package lacks ${f#"$work/root"}"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$work/root/usr/share/applications/cooravel.desktop" || fail "the desktop entry is not valid"
fi

log=$("$game" --verbose --data-dir "$work/data" --screenshot "$work/first.png" --size 108x192 2>&1) ||
  fail "the installed game did not draw its first frame: ${log:0:400}"
grep -qx "\[info\] content from $work/root/usr/share/cooravel/content" <<<"$log" ||
  fail "the installed game does not read its own content: $(grep 'content from' <<<"$log")"
[ -s "$work/first.png" ] || fail "no first frame was written"
echo "ok $(basename "$deb")"
