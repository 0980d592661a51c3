#!/usr/bin/env bash
# Builds the Debian packages (mamedot, mamedot-conv, fonts-mamedot) from a clean clone of
# the committed tree with `dpkg-buildpackage -us -uc`, as a packager does, and checks
# them as a Debian developer would: a second build in another folder gives the same bytes;
# lintian at every level shows nothing but overrides that give their reason; every program
# is hardened and stripped; the metadata, desktop entry, manual pages and completions are
# sound; and the packages install, give fontconfig the fonts by name and for no language,
# leave the GUI libraries out of the converter's dependencies, and remove without a trace.
#   bash scripts/package-check.sh [JOBS]
# Prints one line per check and, last, "N tests passed, M tests failed out of T" as ctest
# does; the exit status is non-zero when any check failed. Installing needs root or sudo;
# the packages are purged again on every way out.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
families=(Mamedot Mamedot-MN Mamedot-1.2 Mamedot-MN-1.2 Mamedot-VI-1.2)
packages=(mamedot mamedot-conv fonts-mamedot)
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi

work=build/package
logs=build/test-logs
rm -rf "$work"
mkdir -p "$work" "$logs"
work=$(cd "$work" && pwd)

passed=0 failed=0
check() {
  local name=$1
  shift
  local out
  if out=$("$@" 2>&1); then
    echo "ok      $name"
    passed=$((passed + 1))
  else
    echo "FAILED  $name"
    printf '%s\n' "$out" | sed 's/^/        /'
    failed=$((failed + 1))
  fi
}
installed=0
finish() {
  trap - EXIT
  [ "$installed" -eq 0 ] || "${sudo[@]}" dpkg --purge "${packages[@]}" >/dev/null 2>&1
  local total=$((passed + failed))
  echo "$((total ? passed * 100 / total : 0))% tests passed, $failed tests failed out of $total"
  [ "$failed" -eq 0 ]
  exit
}
trap finish EXIT
trap 'exit 1' INT TERM HUP

# The first build makes the source package too, for lintian, and runs the suite, offscreen;
# the second, binaries only (-b) in a folder of another name and length, skips the suite (a
# build profile that must not change what the packages hold) and has to give the same
# bytes all the same.
build() {
  local dir=$1 log=$2
  shift 2
  git clone -q . "$dir" &&
    (cd "$dir" && "$@" -us -uc -j"$jobs") >"$log" 2>&1 ||
    { tail -40 "$log"; return 1; }
}
echo "packaging commit $(git rev-parse --short HEAD) (what is not committed is not in it)"
check "packages build, the suite passing" build "$work/one/mamedot" "$logs/package-build.log" \
  dpkg-buildpackage
check "packages build again elsewhere" build "$work/second-build/src" "$logs/package-rebuild.log" \
  env DEB_BUILD_OPTIONS="nocheck parallel=$jobs" DEB_BUILD_PROFILES=nocheck dpkg-buildpackage -b
debs=()
for p in "${packages[@]}"; do
  debs+=("$(compgen -G "$work/one/${p}_*.deb" | head -1)")
done
[ -n "${debs[0]}" ] && [ -n "${debs[1]}" ] && [ -n "${debs[2]}" ] || finish
changes=$(compgen -G "$work/one/mamedot_*.changes" | head -1)

same_bytes() {
  local deb other differ=0
  for deb in "$work"/one/*.deb; do
    other=$work/second-build/${deb##*/}
    if ! cmp -s "$deb" "$other"; then
      echo "differs: ${deb##*/}"
      differ=1
    fi
  done
  [ "$differ" -eq 0 ] && [ "$(ls "$work"/one/*.deb | wc -l)" = "$(ls "$work"/second-build/*.deb | wc -l)" ]
}
check "both builds give the same bytes" same_bytes

# The version the build says of itself is the package's.
same_version() {
  local project package
  project=$(sed -n 's/^project(Mamedot VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
  package=$(dpkg-parsechangelog -S Version)
  [ "$project" = "${package%%-*}" ] || { echo "CMake $project, debian/changelog $package"; return 1; }
}
check "CMake and debian/changelog name one version" same_version

xz_members() {
  local deb
  for deb in "${debs[@]}"; do
    [ "$(ar t "$deb" | tr '\n' ' ')" = "debian-binary control.tar.xz data.tar.xz " ] ||
      { echo "${deb##*/}: $(ar t "$deb" | tr '\n' ' ')"; return 1; }
  done
}
check "members compressed with xz" xz_members

relationship() {
  local deb=$1 field=$2 want=$3
  dpkg-deb -f "$deb" "$field" | tr ',' '\n' | sed 's/^ *//' | grep -qx -- "$want" ||
    { echo "$field: $(dpkg-deb -f "$deb" "$field")"; return 1; }
}
check "mamedot depends on mamedot-conv" relationship "${debs[0]}" Depends "mamedot-conv (= $(dpkg-parsechangelog -S Version))"
check "mamedot depends on fonts-mamedot" relationship "${debs[0]}" Depends "fonts-mamedot (= $(dpkg-parsechangelog -S Version))"
check "mamedot recommends a Japanese font" relationship "${debs[0]}" Recommends "fonts-noto-cjk | fonts-japanese-gothic"
check "fonts-mamedot is for every architecture" relationship "${debs[2]}" Architecture all
check "fonts-mamedot is Multi-Arch: foreign" relationship "${debs[2]}" Multi-Arch foreign

# Every tag lintian has, from errors to pedantic and experimental ones: only overrides may
# show, and each override in debian/ says why above it.
lintian_clean() {
  local report tags
  report=$(lintian --pedantic -I -E --show-overrides "$changes" 2>&1 | grep -v '^running with root privileges')
  printf '%s\n' "$report" >"$logs/lintian.log"
  tags=$(printf '%s\n' "$report" | grep -v '^[NO]: ' | grep -v '^$')
  [ -z "$tags" ] || { printf '%s\n' "$tags"; return 1; }
}
check "lintian --pedantic -I -E: nothing but overrides" lintian_clean
overrides_reasoned() {
  local file bad=0
  for file in debian/*lintian-overrides debian/source/lintian-overrides; do
    [ -f "$file" ] || continue
    awk -v f="$file" '/^#/ { reason = 1; next } /^[^#[:space:]]/ && !reason { print f ": " $0; bad = 1 }
                      /^$/ { reason = 0 } END { exit bad }' "$file" || bad=1
  done
  return $bad
}
check "every lintian override gives its reason" overrides_reasoned

root=$work/root
mkdir -p "$root"
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$root"; done

# Every ELF file, the libexec one included. Debian 12's own start files carry no
# control-flow markers, so no program linked there can show them: that one check is left
# out. dh_strip keeps no symbol table, debug section or .comment.
elves() { find "$root" -type f -exec sh -c 'head -c4 "$1" | grep -q "^.ELF"' _ {} \; -print | sort; }
mapfile -t programs < <(elves)
check "the ELF files are the three programs" test "${#programs[@]}" -eq 3
for program in "${programs[@]}"; do
  check "hardening of ${program#"$root"}" hardening-check --nocfprotection "$program"
  check "stripped: ${program#"$root"}" \
    sh -c '! readelf -SW "$1" | grep -E "\] \.(comment|symtab|debug_)"' _ "$program"
done

check "AppStream metadata" appstreamcli validate --no-net --pedantic "$root"/usr/share/metainfo/*.metainfo.xml
app_id() {
  local id
  id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$1")
  [ "$id" = "$(printf '%s' "$id" | tr 'A-Z' 'a-z')" ] || { echo "id $id has capitals"; return 1; }
  local caption long=0
  while IFS= read -r caption; do
    # Counted in characters, not bytes: a Japanese caption is three bytes a character.
    [ "$(printf '%s' "$caption" | LC_ALL=C.UTF-8 wc -m)" -le 100 ] || { echo "$caption"; long=1; }
  done < <(grep -o '<caption[^>]*>[^<]*</caption>' "$1" | sed 's/<[^>]*>//g')
  return $long
}
for metainfo in "$root"/usr/share/metainfo/*.metainfo.xml; do
  check "AppStream id in lower case, captions within 100 characters: ${metainfo##*/}" app_id "$metainfo"
done
check "desktop entry" desktop-file-validate "$root"/usr/share/applications/mamedot.desktop

# Each page renders without a warning from groff (for Japanese, where lines have no spaces to
# break at, lintian's own leniency), and names this version in its title line.
man_page_clean() {
  local page=$1 warnings version
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 timeout 30 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [[ $page != */man/ja/* ]] ||
    warnings=$(printf '%s\n' "$warnings" | grep -Ev "warning \[.*\]: (cannot adjust|can't break) line")
  [ -z "$warnings" ] || { printf '%s\n' "$warnings"; return 1; }
  version=$(dpkg-parsechangelog -S Version)
  zcat "$page" | head -1 | grep -q "\"Mamedot ${version%%-*}\"" || { zcat "$page" | head -1; return 1; }
}
# At any width a terminal may have, the page renders (groff's Japanese line breaking, which
# man uses for pages under man/ja/, can loop for ever on a line it cannot break: each width
# has half a minute), and no name is hyphenated across two lines: the programs, the family
# and its members, the device, every option (groff marks its own breaks with U+2010, where
# an option's or a member's own hyphens are minus signs).
names_whole() {
  local width broken
  for width in 40 50 60 70 80 90 100 120; do
    LC_ALL=C.UTF-8 MANWIDTH=$width timeout 30 man -E UTF-8 -l "$1" >/dev/null 2>&1 ||
      { echo "man does not finish at $width columns"; return 1; }
    broken=$(LC_ALL=C.UTF-8 MANWIDTH=$width man -E UTF-8 -l "$1" 2>/dev/null |
      awk '{ if (prev != "") { split($0, a, " "); print prev a[1]; prev = "" }
             if ($0 ~ /\xe2\x80\x90$/) { n = split($0, b, " "); prev = b[n]; sub(/\xe2\x80\x90$/, "", prev) } }' |
      grep -Ei -- '^[[(（]*-|mamedot|ichigojam')
    [ -z "$broken" ] || { echo "at $width columns: $broken"; return 1; }
  done
}
for page in "$root"/usr/share/man/man1/*.1.gz "$root"/usr/share/man/ja/man1/*.1.gz; do
  check "manual page ${page#"$root"/usr/share/man/}" man_page_clean "$page"
  check "no name hyphenated in ${page#"$root"/usr/share/man/}" names_whole "$page"
done

# The bash completion offers the subcommands, a form and an edition; zsh and fish read
# theirs (each program's option list is checked against its --help by the suite).
completes() {
  local line=$1 expected=$2
  bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    read -ra COMP_WORDS <<<"$2"
    [[ $2 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMP_LINE=$2 COMP_POINT=${#2}
    _mamedot_conv mamedot-conv
    printf "%s\n" "${COMPREPLY[@]}"' _ "$root"/usr/share/bash-completion/completions/mamedot-conv \
    "$line" | grep -qx -- "$expected"
}
export PATH="$root/usr/bin:$PATH"
check "bash completion of a subcommand" completes "mamedot-conv enc" encode
check "bash completion of a form" completes "mamedot-conv encode --form utf1" utf16
check "bash completion of an edition" completes "mamedot-conv font --edition " 4
for file in "$root"/usr/share/zsh/vendor-completions/*; do
  check "zsh reads ${file##*/}" zsh -n "$file"
done
for file in "$root"/usr/share/fish/vendor_completions.d/*; do
  check "fish reads ${file##*/}" fish --no-execute "$file"
done
fish_completes() {
  fish -c "source $root/usr/share/fish/vendor_completions.d/mamedot-conv.fish; complete -C '$1'" |
    cut -f1 | grep -qx -- "$2"
}
check "fish completion of a subcommand" fish_completes "mamedot-conv enc" encode
check "fish completion of an edition" fish_completes "mamedot-conv font --edition " 4

# The web font folder links to the TrueType files, relatively, rather than copying them.
web_links() {
  local family link
  for family in "${families[@]}"; do
    link=$root/usr/share/mamedot/ij/font/$family.ttf
    [ -L "$link" ] && [[ $(readlink "$link") != /* ]] && [ -f "$link" ] || { echo "$link"; return 1; }
  done
}
check "web font folder links to the fonts" web_links

# fontconfig finds the five members where the package puts them, by their names.
font_families() {
  local found
  found=$(fc-scan --format '%{family}\n' "$root"/usr/share/fonts/truetype/mamedot/ | sort)
  [ "$found" = "$(printf '%s\n' "${families[@]}" | sort)" ] || { echo "found: $found"; return 1; }
}
check "font family names" font_families

# Installed on this machine: fontconfig gives the families by name and for no language
# (the device's glyphs sit on Latin Extended code points), and the converter's
# dependencies, as apt resolves them, hold no GUI library.
if dpkg-query -W -f='${Status}\n' "${packages[@]}" 2>/dev/null | grep -q ' installed$'; then
  check "not installed before the check" false
  finish
fi
installed=1
check "the three packages install" "${sudo[@]}" dpkg -i "${debs[@]}"
for family in "${families[@]}"; do
  # A '-' in a fontconfig pattern starts the size: the name is escaped.
  check "fc-match finds $family" test "$(fc-match -f '%{family}' "${family//-/\\-}")" = "$family"
done
no_language() {
  local lang listed
  for lang in lv lt en ja mn vi; do
    listed=$(fc-list ":lang=$lang" family | grep -i mamedot)
    [ -z "$listed" ] || { echo "fc-list :lang=$lang lists $listed"; return 1; }
  done
}
check "fc-list :lang=lv (nor lt, en, ja, mn, vi) lists no Mamedot family" no_language
# Qt draws every glyph in the installed fonts, pixel for pixel, as the suite checks the
# fonts it builds itself.
check "installed fonts draw the device's glyphs in Qt" env QT_QPA_PLATFORM=offscreen \
  "$work"/one/mamedot/obj-*/tests/fonts/fonts_qt_tests
# What apt would pull in for each package, every level down.
depends_tree() {
  apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances "$1" | grep -v '^ ' | sed 's/^<\(.*\)>$/\1/' | sort -u
}
gui='^(libqt6(gui|widgets|opengl|xcb|wayland|dbus)|libx11|libxcb|libxext|libxrender|libxi6|libxkbcommon|libgl1|libglx|libegl|libopengl|libgbm|libdrm|libwayland|libgtk|libfontconfig|libfreetype|libharfbuzz|libpng)'
no_gui() {
  local tree
  tree=$(depends_tree mamedot-conv)
  echo "mamedot-conv pulls $(printf '%s\n' "$tree" | wc -l) packages: $(printf '%s ' $tree)"
  ! printf '%s\n' "$tree" | grep -E "$gui"
}
check "mamedot-conv pulls no GUI library" no_gui
tree=$(depends_tree mamedot-conv)
echo "        mamedot-conv pulls $(printf '%s\n' "$tree" | wc -l) packages: $(printf '%s ' $tree)"
# The same look finds them for the desktop program: the check above can see them.
gui_pulled() { depends_tree mamedot | grep -qE "$gui"; }
check "mamedot pulls the GUI libraries" gui_pulled

mapfile -t owned < <(for deb in "${debs[@]}"; do dpkg-deb -c "$deb"; done |
  awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }')
check "the three packages remove" "${sudo[@]}" dpkg --purge "${packages[@]}"
installed=0
nothing_left() {
  local path left=0 p
  for path in "${owned[@]}" /usr/share/mamedot /usr/libexec/mamedot /usr/share/fonts/truetype/mamedot \
    /usr/share/doc/mamedot /usr/share/doc/mamedot-conv /usr/share/doc/fonts-mamedot; do
    [ ! -e "$path" ] && [ ! -L "$path" ] || { echo "left: $path"; left=1; }
  done
  for p in "${packages[@]}"; do
    compgen -G "/var/lib/dpkg/info/$p.*" >/dev/null && { echo "left: /var/lib/dpkg/info/$p.*"; left=1; }
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -qv '^unknown\|not-installed' &&
      { echo "dpkg still knows $p"; left=1; }
  done
  fc-list | grep -i mamedot && left=1
  return $left
}
check "nothing is left" nothing_left

finish
