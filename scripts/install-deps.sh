#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Bastrel need; with
# `windows`, those that cross-building the Windows program and testing it under Wine need;
# with `bench`, also those that `make bench` compares the program with; with `package`, also
# the cross compiler and the tools that make and check the packages.
# Does nothing when all of them are already there; waits while another apt or dpkg runs.
#   scripts/install-deps.sh [windows|bench|package]
set -euo pipefail

linux_packages=(
    build-essential cmake pkg-config clang-format
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    xvfb xauth imagemagick attr e2fsprogs
    fuse3 libfuse3-dev
    openbox xdotool wmctrl x11-utils xdg-utils fonts-wine
    # The accessibility bus and a Python client of it, for the screen-reader test.
    at-spi2-core dbus-daemon dbus-bin python3-pyatspi
    # The frame tests run under a second window manager too; the frame is asked for by xcb.
    xfwm4 libxcb1-dev
)
windows_packages=(
    # g++ builds the picture tool that makes the program's icon and pointer on this machine.
    cmake make g++
    g++-mingw-w64-x86-64-posix googletest
    wine wine64 fonts-wine xvfb
    # getfattr: a test looks at the attributes that Wine keeps from Linux.
    attr
    # X extensions that Wine's X11 driver uses when they are there (Wine only recommends them).
    libxrender1 libxcursor1 libxrandr2 libxi6 libxinerama1 libxcomposite1 libxfixes3
    libxxf86vm1
)
# perl rename (file-rename) and mmv, which do the benchmarks' renames beside the program.
bench_packages=(rename mmv)
package_packages=(
    # dpkg-buildflags and dpkg-shlibdeps; the Windows program without Wine.
    dpkg-dev git g++-mingw-w64-x86-64-posix
    # The checks: lintian, appstreamcli validate and compose, desktop-file-validate,
    # hardening-check, zipinfo.
    file lintian appstream appstream-compose desktop-file-utils devscripts unzip
    # The Windows zip, packed without the owner's ids.
    zip
)

case "${1:-}" in
    "") packages=("${linux_packages[@]}") ;;
    windows) packages=("${windows_packages[@]}") ;;
    bench) packages=("${linux_packages[@]}" "${bench_packages[@]}") ;;
    package) packages=("${linux_packages[@]}" "${package_packages[@]}") ;;
    *)
        echo "usage: $0 [windows|bench|package]" >&2
        exit 2
        ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    echo "Missing packages: ${missing[*]}; run this as root or install sudo." >&2
    exit 1
fi

# apt-get, which waits while another apt or dpkg holds the package system's locks instead of
# failing at once: dpkg's lock through apt's own timeout, the lists' and the download cache's
# locks (which that timeout does not cover) by trying again.
lock_wait_seconds=${BASTREL_APT_LOCK_WAIT:-1800}
lock_retry_seconds=${BASTREL_APT_LOCK_RETRY:-5}
apt_get() {
    local errors status give_up_at=$((SECONDS + lock_wait_seconds)) told=false
    errors=$(mktemp)
    while true; do
        status=0
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get -o DPkg::Lock::Timeout="$lock_wait_seconds" "$@" 2>"$errors" || status=$?
        if [ $status -eq 0 ] || [ $SECONDS -ge $give_up_at ] ||
            ! grep -q 'Could not get lock\|Unable to lock\|Unable to acquire' "$errors"; then
            cat "$errors" >&2
            rm -f "$errors"
            return $status
        fi
        if [ "$told" = false ]; then
            echo "Another apt or dpkg is running; waiting for it to finish." >&2
            told=true
        fi
        sleep "$lock_retry_seconds"
    done
}

echo "Installing: ${missing[*]}"
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
