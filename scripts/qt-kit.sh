#!/usr/bin/env bash
# The Qt kit of the Windows build: Qt's Core, Gui, Widgets and Test, static, for mingw-w64,
# and libjpeg-turbo beside it, built from Debian's own source packages of the versions this
# machine has for Linux (qt6-base-dev-tools, whose moc, uic and rcc are the kit's host side,
# and libjpeg62-turbo-dev).
#
#   scripts/qt-kit.sh [KIT_ROOT]     (default build/kit)
#
# The kit goes into KIT_ROOT/qt-VERSION-jpeg-VERSION-HASH (HASH: of the configure flags), and
# KIT_ROOT/qt-mingw points at it, which the preset `windows` uses. A kit that is there is
# used as it is; only a missing one is built (the machine's cores, FELMOR_KIT_JOBS to set
# them), which takes about 12 minutes on 2 cores. The sources come through `apt-get source`
# with a sources list of the script's own in KIT_ROOT: the machine's `deb` entries, as
# `deb-src`, checked against the archive's signed index as apt always does. The machine's
# apt configuration is left as it is. The sources and the build trees are removed after the
# installation; the kit itself is about 86 MB.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
root=${1:-$repo/build/kit}
mkdir -p "$root"
root=$(cd "$root" && pwd)
jobs=${FELMOR_KIT_JOBS:-$(nproc)}

fail() {
    echo "qt-kit: $*" >&2
    exit 1
}

quellversion() {  # the source version of an installed package
    dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null ||
        fail "$1 is not installed (make deps installs it)"
}
qt_version=$(quellversion qt6-base-dev-tools)
jpeg_version=$(quellversion libjpeg62-turbo-dev)

toolchain=$repo/cmake/mingw-w64.cmake
# The host side: Debian's Qt tools and their CMake packages.
host_cmake=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake
[ -f "$host_cmake/Qt6HostInfo/Qt6HostInfoConfig.cmake" ] ||
    fail "Debian's host Qt is missing ($host_cmake/Qt6HostInfo; make deps installs qt6-base-dev-tools)"
# What Windows needs of Qt and no more. Besides: Debian's source has no wintab headers, which
# tablet events need; the loader of our pictures takes libjpeg-turbo's decoder, so Qt brings
# no libjpeg of its own, whose names would shadow it in the link; Direct2D takes DirectWrite 3
# with it; mingw-w64 of Debian has no zstd.
qt_flags=(-static -release -xplatform win32-g++ -qt-host-path /usr
    -nomake examples -nomake tests
    -no-opengl -no-feature-vulkan -no-feature-sql -no-feature-network -no-feature-printsupport
    -no-feature-concurrent -no-feature-dbus -no-feature-xml -no-icu
    -qt-zlib -qt-pcre -qt-libpng -qt-freetype -qt-harfbuzz -no-feature-zstd -no-gif -no-ico
    -no-feature-tabletevent -no-libjpeg -no-feature-direct2d -no-feature-directwrite3
    # The parts of Core and Gui that neither our programs nor the parts of Qt they use need:
    # MIME types (the folder dialog filters by name), processes, shared memory, the Hijri and
    # Jalali calendars, two proxy models, PDF, ODF and Markdown, animated pictures, two
    # picture formats (BMP, PNG, XPM stay), the session manager, the tray icon, undo.
    -no-feature-mimetype -no-feature-process -no-feature-sharedmemory -no-feature-systemsemaphore
    -no-feature-hijricalendar -no-feature-jalalicalendar -no-feature-transposeproxymodel
    -no-feature-concatenatetablesproxymodel -no-feature-pdf -no-feature-textodfwriter
    -no-feature-textmarkdownreader -no-feature-textmarkdownwriter -no-feature-movie
    -no-feature-imageformat_ppm -no-feature-imageformat_xbm -no-feature-sessionmanager
    -no-feature-systemtrayicon -no-feature-undocommand -no-feature-undostack
    -no-feature-undogroup -no-feature-undoview -no-feature-picture -no-feature-desktopservices
    -no-feature-itemmodeltester
    # And the widgets no window of ours has, nor the folder dialog and the message box: what
    # stays are dialogs, labels, buttons, radio buttons, check boxes, group boxes, edits, the
    # table view, progress bars, scroll bars, combo boxes, the folder dialog's views, menus
    # and tool buttons, with the styles Windows, Windows Vista, Fusion and style sheets; and
    # the main window, tool bar and menu bar, without which Qt 6.4's Widgets do not build,
    # and the spin box, input dialog, tab bar and tab widget, without which its Windows Vista
    # style does not.
    -no-feature-graphicsview -no-feature-graphicseffect -no-feature-mdiarea
    -no-feature-dockwidget -no-feature-statusbar -no-feature-toolbox
    -no-feature-calendarwidget -no-feature-datetimeedit -no-feature-dial
    -no-feature-lcdnumber -no-feature-splashscreen -no-feature-syntaxhighlighter
    -no-feature-textbrowser -no-feature-wizard -no-feature-colordialog -no-feature-fontdialog
    -no-feature-fontcombobox -no-feature-errormessage
    -no-feature-progressdialog -no-feature-keysequenceedit -no-feature-columnview
    -no-feature-treewidget -no-feature-listwidget -no-feature-tablewidget
    -no-feature-scroller -no-feature-datawidgetmapper -no-feature-commandlinkbutton)
# Optimised as -O1 throughout (Qt takes -O2, and -O3 for Core and Gui): the kit serves the
# tests under Wine, where its code runs the same, and it builds in a good part less time.
qt_cmake_flags=(-DQT_USE_DEFAULT_CMAKE_OPTIMIZATION_FLAGS=ON
    "-DCMAKE_C_FLAGS_RELEASE=-O1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG")
# Qt builds some parts on every system that a Windows kit has no use for and no feature
# switches off: the minimal platform (the tests take the offscreen one), the frame-buffer and
# device helpers of Linux's platforms, and HarfBuzz's font subsetter, which nothing in Qt
# calls. Their lines go out of the source's build files (FILE:LINE-PATTERN, see weglassen).
qt_ohne=("src/plugins/platforms/CMakeLists.txt:add_subdirectory(minimal)"
    "src/platformsupport/CMakeLists.txt:add_subdirectory(devicediscovery)"
    "src/platformsupport/CMakeLists.txt:add_subdirectory(fbconvenience)"
    "src/3rdparty/harfbuzz-ng/CMakeLists.txt:^ *src/hb-subset[-a-z0-9]*\\.cc")
jpeg_flags=(-DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
    -DCMAKE_BUILD_TYPE=Release)
# The compiler counts with the flags: a kit built by another one is another kit.
compiler=$(x86_64-w64-mingw32-g++-posix --version | head -n 1) ||
    fail "the C++ compiler of mingw-w64 (g++-mingw-w64-x86-64-posix) is missing"
hash=$(printf '%s\n' "${qt_flags[@]}" -- "${qt_cmake_flags[@]}" -- "${qt_ohne[@]}" -- \
    "${jpeg_flags[@]}" -- "$compiler" | sha256sum | cut -c1-10)
name=qt-${qt_version#*:}-jpeg-${jpeg_version#*:}-$hash
kit=$root/$name

exec 9>"$root/.lock"
flock 9
if [ -f "$kit/kit.txt" ]; then
    ln -sfn "$name" "$root/qt-mingw"
    echo "qt-kit: $kit"
    exit 0
fi

work=$root/work-$name
rm -rf "$work" "$kit"
mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/apt/cache" "$work/src"
trap 'rm -rf "$work"' EXIT
start=$(date +%s)

# The machine's deb entries as deb-src entries, in a sources list of our own.
: > "$work/apt/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >> "$work/apt/sources.list"
done
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # A stanza whose Types name deb, with deb-src instead; its other fields (the keyring
    # included) as they stand.
    awk 'BEGIN { RS = ""; FS = "\n" }
         { deb = 0; out = ""
           for (i = 1; i <= NF; i++) {
             if (tolower($i) ~ /^types:/) {
               n = split(substr($i, 7), t, /[ \t]+/)
               for (j = 1; j <= n; j++) if (t[j] == "deb") deb = 1
               out = out "Types: deb-src\n"
             } else out = out $i "\n"
           }
           if (deb) printf "%s\n", out }' "$f" > "$work/apt/sources.list.d/$(basename "$f")"
done
if ! grep -qs . "$work/apt/sources.list" "$work/apt/sources.list.d"/*.sources; then
    fail "this machine's apt has no deb entries (/etc/apt/sources.list, /etc/apt/sources.list.d) from which to take the source packages qt6-base and libjpeg-turbo"
fi
apt_opts=(-o "Dir::Etc::SourceList=$work/apt/sources.list"
    -o "Dir::Etc::SourceParts=$work/apt/sources.list.d"
    -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache")
if ! apt-get "${apt_opts[@]}" -q update > "$work/apt/update.log" 2>&1 ||
    grep -q '^[WE]: ' "$work/apt/update.log"; then
    cat "$work/apt/update.log" >&2
    fail "the source indexes of this machine's package sources cannot be read (see above)"
fi
holen() {  # package version: unpacked into $work/src
    if ! (cd "$work/src" && apt-get "${apt_opts[@]}" -q source "$1=$2") > "$work/src/$1.log" 2>&1; then
        tail -n 5 "$work/src/$1.log" >&2
        fail "the source package $1 $2 cannot be had from this machine's package sources (see above); it must be the version installed for Linux"
    fi
}
holen qt6-base "$qt_version"
holen libjpeg-turbo "$jpeg_version"
qt_src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')
jpeg_src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'libjpeg-turbo-*')

echo "qt-kit: libjpeg-turbo $jpeg_version"
if ! { cmake -S "$jpeg_src" -B "$work/jpeg" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$kit" "${jpeg_flags[@]}" &&
    cmake --build "$work/jpeg" -j "$jobs" --target jpeg-static; } > "$work/jpeg.log" 2>&1; then
    tail -n 30 "$work/jpeg.log" >&2
    fail "libjpeg-turbo's build failed (log above)"
fi
# Only the library and its headers: the programs of the package are not needed.
install -D -m 644 "$work/jpeg/libjpeg.a" "$kit/lib/libjpeg.a"
install -D -m 644 -t "$kit/include" "$work/jpeg/jconfig.h" "$jpeg_src/jerror.h" \
    "$jpeg_src/jmorecfg.h" "$jpeg_src/jpeglib.h"

# weglassen FILE:PATTERN: the lines of the source's FILE that match PATTERN (a basic regular
# expression) removed; a pattern that matches nothing fails, so that a changed source is noticed.
weglassen() {
    local datei=$qt_src/${1%%:*} muster=${1#*:}
    grep -q -- "$muster" "$datei" 2>/dev/null ||
        fail "$datei has no line \"$muster\" to take out of Qt's build (has the source changed?)"
    sed -i "\\|$muster|d" "$datei"
}
for zeile in "${qt_ohne[@]}"; do weglassen "$zeile"; done

echo "qt-kit: Qt $qt_version (${jobs} jobs)"
mkdir -p "$work/qt"
(cd "$work/qt" && "$qt_src/configure" -prefix "$kit" "${qt_flags[@]}" \
    -- -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
    "${qt_cmake_flags[@]}") > "$work/qt-configure.log" 2>&1 ||
    { tail -n 30 "$work/qt-configure.log" >&2; fail "Qt's configure failed (log above)"; }
cmake --build "$work/qt" -j "$jobs" > "$work/qt-build.log" 2>&1 ||
    { grep -B2 -A8 -m3 'error' "$work/qt-build.log" >&2 || tail -n 30 "$work/qt-build.log" >&2
      fail "Qt's build failed (log above)"; }
cmake --install "$work/qt" > /dev/null

seconds=$(($(date +%s) - start))
cat > "$kit/kit.txt" <<EOF
Qt $qt_version (Core, Gui, Widgets, Test; static, mingw-w64) and libjpeg-turbo $jpeg_version,
from Debian's source packages, built by scripts/qt-kit.sh in ${seconds} s with ${jobs} jobs.
Qt: ${qt_flags[*]} -- ${qt_cmake_flags[*]}
Left out of Qt's build: ${qt_ohne[*]}
libjpeg-turbo: ${jpeg_flags[*]}
EOF
ln -sfn "$name" "$root/qt-mingw"
echo "qt-kit: $kit (built in ${seconds} s, $(du -sh "$kit" | cut -f1))"
