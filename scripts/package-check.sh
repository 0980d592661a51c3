#!/usr/bin/env bash
# Builds the Debian package from the release build (build/ci) and checks it as a packager
# would: lintian, the AppStream metadata, the desktop entry, the hardening of every
# program, the manual pages, the bash completion, and the fonts' family names as
# fontconfig reads them from the unpacked package.
#   bash scripts/package-check.sh [JOBS]
# Prints one line per check and, last, "N tests passed, M tests failed out of T" as ctest
# does; the exit status is non-zero when any check failed.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
build=build/ci
families=(Mamedot Mamedot-MN Mamedot-1.2 Mamedot-MN-1.2 Mamedot-VI-1.2)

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
finish() {
  local total=$((passed + failed))
  echo "$((passed * 100 / total))% tests passed, $failed tests failed out of $total"
  [ "$failed" -eq 0 ]
  exit
}

build_package() {
  cmake --preset ci >/dev/null &&
    cmake --build --preset ci -j "$jobs" >/dev/null &&
    rm -f "$build"/mamedot_*.deb &&
    (cd "$build" && cpack -G DEB >/dev/null) &&
    compgen -G "$build/mamedot_*.deb" >/dev/null
}
check "package builds" build_package
deb=$(compgen -G "$build/mamedot_*.deb" | head -1)
[ -n "$deb" ] || finish

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
check "unpacks" dpkg-deb -x "$deb" "$root"

# Lintian warns when run as root, on stderr; the tags are what counts.
check "lintian" lintian --fail-on error,warning "$deb"
check "appstream metadata" appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
check "desktop entry" desktop-file-validate "$root"/usr/share/applications/mamedot.desktop

# Every program in the package. Debian 12's own start files carry no control-flow markers,
# so no program linked there can show them: that one check is left out.
for program in "$root"/usr/bin/*; do
  check "hardening of ${program##*/}" hardening-check --nocfprotection "$program"
done

# Each page renders without a warning from groff.
man_page_clean() {
  local warnings
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { printf '%s\n' "$warnings"; return 1; }
}
for page in "$root"/usr/share/man/man1/*.1.gz; do
  check "manual page ${page##*/}" man_page_clean "$page"
done

# The completion offers the subcommands, a form, and the serial ports.
completes() {
  local line=$1 expected=$2
  bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    read -ra COMP_WORDS <<<"$2"
    [[ $2 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMP_LINE=$2 COMP_POINT=${#2}
    _mamedot_conv
    printf "%s\n" "${COMPREPLY[@]}"' _ "$root"/usr/share/bash-completion/completions/mamedot-conv \
    "$line" | grep -qx -- "$expected"
}
check "completion of a subcommand" completes "mamedot-conv enc" encode
check "completion of a form" completes "mamedot-conv encode --form utf1" utf16
check "completion of an edition" completes "mamedot-conv font --edition " 4

# fontconfig finds the five family members where the package puts them, by their names.
font_families() {
  local found
  found=$(fc-scan --format '%{family}\n' "$root"/usr/share/fonts/truetype/mamedot/ | sort)
  [ "$found" = "$(printf '%s\n' "${families[@]}" | sort)" ] || { echo "found: $found"; return 1; }
}
check "font family names" font_families

finish
