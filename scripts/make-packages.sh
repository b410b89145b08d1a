#!/usr/bin/env bash
# Makes the release packages from the sources alone, each program in a build tree of its own:
#   OUTPUT/bastrel_<version>_amd64.deb      the Qt program, built with Debian's build flags
#   OUTPUT/bastrel-<version>-windows.zip    the Win32 program, cross-built with mingw-w64
# Two runs on one commit give the same bytes, whatever the checkout's path, time, umask,
# locale or time zone: every time in them is SOURCE_DATE_EPOCH (the last commit's time unless
# it is set), what the compilers write names the sources "." and a build tree "build", and
# the archives' modes, owners and order are fixed.
#   scripts/make-packages.sh OUTPUT [JOBS]
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 OUTPUT [JOBS]" >&2
    exit 2
fi
repository=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
output=$(cd "$1" && pwd)
jobs=${2:-$(nproc)}
cd "$repository"

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) || {
        echo "$0: not a git checkout: set SOURCE_DATE_EPOCH to the sources' time" >&2
        exit 1
    }
fi
export SOURCE_DATE_EPOCH
# What the tools print and the zip's local times do not follow the builder's settings, and
# the compilers take no flags from the environment but those given below.
export LC_ALL=C.UTF-8 TZ=UTC
unset LANGUAGE CFLAGS CXXFLAGS CPPFLAGS LDFLAGS
# What the build writes has the modes that dpkg-buildpackage gives it, whatever the umask.
umask 022

linux_tree=$output/linux
windows_tree=$output/windows
version=$(sed -n 's/^project(Bastrel VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)

# The Debian package: Debian's flags with all hardening on, asked for at the top of the
# sources so that their prefix map names the sources "." (CMake reads no CPPFLAGS of its own),
# and a map that names the build tree "build" wherever it is.
debian_flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
cmake -S . -B "$linux_tree" -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_CXX_FLAGS="$(debian_flags CPPFLAGS) $(debian_flags CXXFLAGS) -ffile-prefix-map=$linux_tree=build" \
    -DCMAKE_EXE_LINKER_FLAGS="$(debian_flags LDFLAGS)" \
    -DBASTREL_WITH_TESTS=OFF -DBASTREL_WITH_BENCH=OFF
cmake --build "$linux_tree" -j "$jobs"
rm -f "$output/bastrel_${version}_amd64.deb"
(cd "$linux_tree" && cpack -G DEB)
cp "$linux_tree/bastrel_${version}_amd64.deb" "$output/"

# The Windows program, with the same maps.
cmake -S . -B "$windows_tree" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DBASTREL_WITH_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$repository=. -ffile-prefix-map=$windows_tree=build"
cmake --build "$windows_tree" -j "$jobs" --target bastrel

cmake -S . -B "$linux_tree" -DBASTREL_WINDOWS_EXE="$windows_tree/bastrel.exe" >/dev/null
cmake --build "$linux_tree" --target windows_zip
cp "$linux_tree/bastrel-${version}-windows.zip" "$output/"
echo "Made $output/bastrel_${version}_amd64.deb and $output/bastrel-${version}-windows.zip"
