#!/bin/sh
# Checks the Debian packages as a user gets them: lintian; then installed on this machine with
# apt-get, the Python module alone first and imported by Debian's Python, then the programs:
# run from PATH, their man pages, desktop entries, metainfo, icons and bash completion checked
# where they were installed, both windows started on a virtual X server; then both removed,
# leaving nothing under the prefix. Installing needs root (sudo otherwise).
# Usage: test_package.sh PACKAGE.deb PYTHON_PACKAGE.deb CLOSE_WINDOW
set -eu
deb=$(realpath "$1")
python_deb=$(realpath "$2")
close_window=$(realpath "$3")
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" = 0 ] || sudo=sudo
prefix=/usr

step() { printf '\n== %s\n' "$*"; }
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

package=$(dpkg-deb --field "$deb" Package)
version=$(dpkg-deb --field "$deb" Version)
contents=$(dpkg-deb --contents "$deb")
has() { echo "$contents" | grep -q " \./${1#/}\$"; }
python_package=$(dpkg-deb --field "$python_deb" Package)
packages="$package $python_package"
installed_status() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null; }

for file in "$deb" "$python_deb"; do
    step "$(dpkg-deb --field "$file" Package) $(dpkg-deb --field "$file" Version):" \
        "$(stat -c %s "$file") bytes, installed size $(dpkg-deb --field "$file" Installed-Size) KiB"
    dpkg-deb --field "$file" Depends Section Maintainer
    dpkg-deb --contents "$file" | awk '$1 !~ /^d/ { print $3, $6 }'
done
[ "$(dpkg-deb --field "$python_deb" Version)" = "$version" ] ||
    fail "$python_package is not at version $version"
# The module needs neither the programs nor Qt.
python_depends=$(dpkg-deb --field "$python_deb" Depends)
case $python_depends in *junction* | *qt6* | *libQt*)
    fail "$python_package depends on $python_depends" ;;
esac

step "changelog and releases"
changelog_version=$(dpkg-parsechangelog -l packaging/changelog -S Version)
[ "$changelog_version" = "$version" ] ||
    fail "packaging/changelog is at $changelog_version, the package at $version"
echo "packaging/changelog is at $version"
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' data/junction.metainfo.xml.in | head -n 1)
[ "$release" = "$version" ] || fail "the metainfo's newest release is $release, the package $version"
echo "the metainfo's newest release is $version"

step "lintian"
# Errors and warnings fail; information tags are shown.
lintian --info --display-info --pedantic --fail-on error,warning "$deb" "$python_deb"
echo "lintian: no errors, no warnings"

for p in $packages; do
    if installed_status "$p" | grep -q 'ok installed'; then
        fail "$p is installed already; remove it first (apt-get remove --purge $p)"
    fi
done
# What of ours exists under the prefix before: afterwards there must be no more than this.
ours() {
    find "$prefix" \( -name 'junction*' -o -name '*junction_cv*' -o -name "$python_package" \) |
        sort
}
before=$(mktemp)
ours >"$before"
cleanup() {
    for p in $packages; do
        if installed_status "$p" | grep -q 'ok installed'; then
            $sudo env DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y "$p" >/dev/null
        fi
    done
    rm -f "$before"
}
trap cleanup EXIT

# Without recommended packages: the Depends alone must make everything work.
step "apt-get install $python_package alone"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$python_deb"
$sudo dpkg --verify "$python_package" || fail "installed files differ from the package's md5sums"
installed_python=$(dpkg -L "$python_package")

step "the Python module"
# Debian's Python, isolated from the environment and the user's site-packages, in a folder
# with nothing of ours: the module comes from the package alone.
package_dir=$prefix/lib/python3/dist-packages/junction
[ -d "$package_dir/__pycache__" ] || fail "the installation did not compile $package_dir"
out=$(cd / && /usr/bin/python3 -I -c '
import junction
print(junction.__file__)
print(junction.__version__)
result = junction.sweep("cv", "1e16", "11.9", "0.8", "1", "-6", "0")
print(len(result.voltage_V), result.value.dtype, result.lines[-1])
try:
    junction.sweep("cv", "1e16", "11.9", "0.8", "1", "-100000", "0")
except junction.InputError as error:
    print(error.message)
') || fail "the Python module does not work: $out"
echo "$out"
expected="$package_dir/__init__.py
$version
7 float64 0 => 3.24798865838537E-13
測定点が多すぎます（最大 100000 点）."
[ "$out" = "$expected" ] || fail "the Python module printed the above, not: $expected"
# The analysis of a measured table: a curve junction-sweep computed, read back.
table=$(mktemp --suffix=.csv)
cat >"$table" <<'EOF'
# V (V), C (F): junction-sweep --csv cv 1e16 11.9 0.8 1 -20 0
-20,6.369829826551944e-14
-19,6.528702850420664e-14
-18,6.700089019732531e-14
-17,6.885722184346389e-14
-16,7.087692325432871e-14
-15,7.308545483788658e-14
-14,7.551420244080097e-14
-13,7.820237709052516e-14
-12,8.119971645963427e-14
-11,8.457042126265171e-14
-10,8.839905448212291e-14
-9,9.279967595386773e-14
-8,9.793054275630998e-14
-7,1.0401888548942226e-13
-6,1.1140509189440131e-13
-5,1.2062727046282008e-13
-4,1.3259858172318434e-13
-3,1.4902794033334822e-13
-2,1.7361229651150866e-13
-1,2.1653257722569138e-13
0,3.247988658385371e-13
EOF
out=$(cd / && /usr/bin/python3 -I -c '
import sys
import junction
result = junction.analyze_file(sys.argv[1], permittivity=11.9, area_m2=1e-9)
fit = result.fit
print("{:.6g} {:.6g} {} {}".format(fit.donor_density_cm3, fit.intercept_V, fit.fit_range,
                                   len(result.profile.density_cm3)))
print(result.to_dict()["input"]["rows"], result.profile.depth_um.dtype)
try:
    junction.analyze_file(sys.argv[1], permittivity=11.9, area="1")
except ValueError as error:
    print(error)
' "$table") || fail "the Python analysis does not work: $out"
rm -f "$table"
echo "$out"
expected="9.99869e+15 0.8 all points 21
21 float64
area: the area needs its unit (mm2, cm2, m2 or um2), as in 0.785mm2"
[ "$out" = "$expected" ] || fail "the Python analysis printed the above, not: $expected"
doc=$(cd / && /usr/bin/python3 -I -m pydoc junction) || fail "pydoc junction fails"
echo "$doc" | grep -q "^VERSION" || fail "pydoc junction shows no version: $doc"
echo "pydoc junction shows the package's documentation"
# A virtual environment that sees the system's packages sees the module too.
venv=$(mktemp -d)
/usr/bin/python3 -m venv --system-site-packages --without-pip "$venv"
from_venv=$(cd / && "$venv/bin/python" -I -c 'import junction; print(junction.__file__)') ||
    fail "a virtual environment with the system's packages does not import junction"
rm -rf "$venv"
[ "$from_venv" = "$package_dir/__init__.py" ] || fail "the virtual environment imports $from_venv"
echo "a virtual environment with the system's packages imports $from_venv"

step "apt-get install $package"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$deb"
$sudo dpkg --verify "$package" || fail "installed files differ from the package's md5sums"
installed=$(dpkg -L "$package")

step "programs from PATH"
programs="junction-sweep"
has "$prefix/bin/junction-analyze" && programs="$programs junction-analyze"
for program in $programs; do
    [ "$(command -v "$program")" = "$prefix/bin/$program" ] ||
        fail "$program does not run from $prefix/bin (PATH=$PATH)"
    out=$("$program" --version)
    echo "$ $program --version: $out"
    [ "$out" = "$program $version" ] || fail "$program --version printed '$out'"
done
last=$(LC_ALL=C junction-sweep cv 1e16 11.9 0.8 1 -6 0 | tail -n 1)
[ "$last" = "0 => 3.24798865838537E-13" ] || fail "junction-sweep's worked example ends with '$last'"
echo "junction-sweep's worked example ends with $last"
# The chart module is found where it was installed, and draws with no display.
plot=$(mktemp --suffix=.png)
env -u DISPLAY -u QT_QPA_PLATFORM junction-sweep --plot "$plot" cv 1e16 11.9 0.8 1 -6 0 >/dev/null ||
    fail "junction-sweep --plot failed"
file "$plot" | grep -q 'PNG image data, 786 x 354,' || fail "the plot is $(file -b "$plot")"
rm -f "$plot"
echo "junction-sweep --plot draws a 786 x 354 PNG with no display"

step "man pages"
for program in junction $programs; do
    page=$(man -w "$program") || fail "man -w $program finds no page"
    echo "$program: $page"
    [ "$page" = "$prefix/share/man/man1/$program.1.gz" ] || fail "$program's page is $page"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page renders with warnings: $warnings"
done

step "desktop entries and metainfo"
desktops=$(echo "$installed" | grep "^$prefix/share/applications/.*\.desktop\$") ||
    fail "no desktop entry"
desktop=$(echo "$desktops" | grep -v '\.analyze\.desktop$') || fail "no desktop entry of the window"
metainfo=$(echo "$installed" | grep "^$prefix/share/metainfo/.*\.metainfo\.xml\$") ||
    fail "no metainfo"
desktop-file-validate "$desktop"
report=$(appstreamcli validate --no-net "$metainfo") || fail "appstreamcli: $report"
echo "$report"
if echo "$report" | grep -q '^W:'; then fail "appstreamcli warns about $metainfo"; fi
id=$(basename "$desktop" .desktop)
entry() { sed -n "s/^$1=//p" "$desktop"; }
echo "Name=$(entry Name) Icon=$(entry Icon) Categories=$(entry Categories) Exec=$(entry Exec)"
[ "$(entry Name)" = Junction ] || fail "Name is $(entry Name)"
[ "$(entry Exec)" = junction ] || fail "Exec is $(entry Exec)"
[ "$(entry Icon)" = "$id" ] || fail "Icon is $(entry Icon), not the desktop id $id"
[ "$(entry Categories)" = "Science;Physics;Education;" ] || fail "Categories are $(entry Categories)"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $id.desktop"
# The measured-data window, for "Open with" on CSV and TSV files (not all plain text).
if has "$prefix/bin/junction-analyze"; then
    analysis_desktop=$prefix/share/applications/$id.analyze.desktop
    echo "$desktops" | grep -qx "$analysis_desktop" || fail "no desktop entry $analysis_desktop"
    desktop-file-validate "$analysis_desktop"
    analysis_entry() { sed -n "s/^$1=//p" "$analysis_desktop"; }
    echo "Name=$(analysis_entry Name) Exec=$(analysis_entry Exec) MimeType=$(analysis_entry MimeType)"
    [ "$(analysis_entry Name)" = "Junction 測定データ解析" ] || fail "Name is $(analysis_entry Name)"
    [ "$(analysis_entry Exec)" = "junction-analyze --window %f" ] ||
        fail "Exec is $(analysis_entry Exec)"
    [ "$(analysis_entry MimeType)" = "text/csv;text/tab-separated-values;" ] ||
        fail "MimeType is $(analysis_entry MimeType)"
    [ "$(analysis_entry Icon)" = "$id" ] || fail "Icon is $(analysis_entry Icon)"
fi

step "icons"
icons=$prefix/share/icons/hicolor
[ -f "$icons/scalable/apps/$id.svg" ] || fail "no scalable icon"
for size in 16 32 48 64 128 256; do
    png=$icons/${size}x$size/apps/$id.png
    file "$png" | grep -q "PNG image data, $size x $size," || fail "$png: $(file -b "$png")"
done
echo "$icons: 16, 32, 48, 64, 128 and 256 px $id.png, scalable $id.svg"

step "bash completion"
# Loaded the way bash-completion loads it: on demand, by the program's name.
complete_line() {
    bash -c '
        . /usr/share/bash-completion/bash_completion
        COMP_LINE=$1 COMP_POINT=${#1}
        # Split as bash does for completion: "=" is a word of its own.
        line=${1//=/ = }
        read -ra COMP_WORDS <<<"$line"
        case $line in *" ") COMP_WORDS+=("") ;; esac
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        __load_completion "${COMP_WORDS[0]}" || exit 1
        function=$(complete -p "${COMP_WORDS[0]}" | sed -n "s/.*-F \([^ ]*\) .*/\1/p")
        "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
        ((${#COMPREPLY[@]} == 0)) || printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "
    ' complete_line "$1"
}
expect_completion() {
    got=$(complete_line "$1")
    echo "'$1' -> $got"
    [ "$got" = "$2" ] || fail "completing '$1' gave '$got', not '$2'"
}
scratch=$(mktemp -d)
(
    cd "$scratch"
    mkdir plots
    touch curve.png curve.svg data.csv
    expect_completion "junction-sweep " "cv inverse "
    expect_completion "junction-sweep --c" "--csv "
    expect_completion "junction-sweep --csv inv" "inverse "
    expect_completion "junction-sweep --plot " "curve.png curve.svg plots "
    expect_completion "junction-sweep cv 1e16 " ""
    if has "$prefix/bin/junction-analyze"; then
        expect_completion "junction-analyze --format " "csv json text "
        expect_completion "junction-analyze --format=j" "json "
        expect_completion "junction-analyze --capacitance-unit p" "pF "
        expect_completion "junction-analyze --plot c" "curve.png curve.svg "
        expect_completion "junction-analyze --skip" "--skip-bad-lines "
        expect_completion "junction-analyze --win" "--window "
        expect_completion "junction-analyze --area 1mm2 d" "data.csv "
    fi
) || {
    rm -rf "$scratch"
    exit 1
}
rm -rf "$scratch"

step "the window"
[ "$(command -v junction)" = "$prefix/bin/junction" ] || fail "junction does not run from $prefix/bin"
sh tests/app/smoke_test.sh junction "$close_window"
if has "$prefix/bin/junction-analyze"; then
    step "the measured-data window"
    # The window's module is found where it was installed; the settings are this run's own.
    settings=$(mktemp -d)
    XDG_CONFIG_HOME=$settings SMOKE_TITLE="測定データの解析 — two_step.csv" \
        sh tests/app/smoke_test.sh junction-analyze "$close_window" --window \
        --permittivity 11.9 --area 0.785mm2 "$PWD/tests/fixtures/two_step.csv" || {
        rm -rf "$settings"
        fail "junction-analyze --window did not show the file and close"
    }
    rm -rf "$settings"
fi

step "apt-get remove --purge"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y $packages
for p in $packages; do
    if installed_status "$p" | grep -q 'installed'; then
        fail "$p is still installed"
    fi
done
left=$(printf '%s\n%s\n' "$installed" "$installed_python" | while read -r path; do
    [ -e "$path" ] && [ ! -d "$path" ] && echo "$path"
done || true)
[ -z "$left" ] || fail "left after removal: $left"
[ ! -e "$package_dir" ] || fail "left after removal: $package_dir"
extra=$(ours | comm -13 "$before" -)
[ -z "$extra" ] || fail "left under $prefix after removal: $extra"
echo "nothing of $packages is left under $prefix"
