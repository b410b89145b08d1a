#!/usr/bin/env bash
# Writes the notices of the libraries that the Windows program carries inside it: the parts of
# the cross compiler's runtime that a static link puts into bastrel.exe, each with the
# copyright and licence terms that the copyright file of its Debian package gives it, so that
# they travel with the program as those licences ask.
#   third-party-notices.sh OUTPUT
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 OUTPUT" >&2
    exit 2
fi
output=$1
mingw_package=mingw-w64-x86-64-dev
gcc_package=gcc-mingw-w64-base
mingw_copyright=/usr/share/doc/$mingw_package/copyright
gcc_copyright=/usr/share/doc/$gcc_package/copyright
apache_license=/usr/share/common-licenses/Apache-2.0

fail() {
    echo "$0: $*" >&2
    exit 1
}
version_of() {
    dpkg-query -W -f='${Version}' "$1" 2>/dev/null || fail "the Debian package $1 is not installed"
}
for file in "$mingw_copyright" "$gcc_copyright" "$apache_license"; do
    [ -f "$file" ] || fail "there is no $file"
done

# The paragraph of a machine-readable copyright file whose first line is FIRST: a files
# paragraph ("Files: PATTERN", the first of its patterns) or a stand-alone licence text
# ("License: NAME").
paragraph() {
    local text
    text=$(awk -v first="$2" '
        BEGIN { RS = ""; ORS = "\n\n" }
        { split($0, lines, "\n") }
        lines[1] == first { print; found = 1 }
        END { exit !found }' "$1") || fail "$1 has no paragraph '$2'"
    printf '%s\n\n' "$text"
}
# The lines of FILE from the first that is START up to the end of the paragraph that holds the
# first line matching LAST after it.
text_between() {
    local text
    text=$(awk -v start="$2" -v last="$3" '
        $0 == start { taking = 1 }
        taking && $0 ~ last { ending = 1 }
        taking { print }
        ending && $0 == "" { found = 1; exit }
        END { exit !found }' "$1") || fail "$1 has no text from '$2' to '$3'"
    printf '%s\n\n' "$text"
}

{
    cat <<EOF
Bastrel for Windows: notices of the libraries inside bastrel.exe
=================================================================

bastrel.exe is linked statically with parts of the runtime libraries of the
compiler that built it, Debian's mingw-w64 cross compiler: the POSIX threads
library winpthreads, the mingw-w64 C runtime (its start-up code and the
libmingwex functions, among them gdtoa's conversions of numbers), and the GCC
runtime libraries libstdc++, libgcc and libgcc_eh. Their copyright notices and
licence terms follow, as the copyright files of the Debian packages that hold
them state them.


1. winpthreads and the mingw-w64 runtime
   (Debian package $mingw_package $(version_of $mingw_package))
-----------------------------------------------------------------------------

EOF
    paragraph "$mingw_copyright" 'Files: mingw-w64-libraries/winpthreads/*'
    paragraph "$mingw_copyright" 'Files: mingw-w64-libraries/winpthreads/include/pthread.h'
    paragraph "$mingw_copyright" 'Files: mingw-w64-libraries/winpthreads/src/clock.c'
    paragraph "$mingw_copyright" 'Files: *'
    paragraph "$mingw_copyright" 'Files: mingw-w64-crt/crt/*'
    paragraph "$mingw_copyright" 'Files: mingw-w64-crt/gdtoa/*'
    paragraph "$mingw_copyright" 'Files: mingw-w64-crt/gdtoa/qnan.c'
    paragraph "$mingw_copyright" 'License: expat'
    paragraph "$mingw_copyright" 'License: public-domain'
    cat <<EOF

2. The GCC runtime libraries: libstdc++, libgcc and libgcc_eh
   (Debian package $gcc_package $(version_of $gcc_package))
-----------------------------------------------------------------------------

EOF
    text_between "$gcc_copyright" \
        'The following runtime libraries are licensed under the terms of the' '^ - libstdc\+\+'
    text_between "$gcc_copyright" 'GCC RUNTIME LIBRARY EXCEPTION' '^2\. No Weakening'
    cat <<EOF

3. Ryu and fast_float, inside libstdc++
-----------------------------------------------------------------------------

libstdc++ turns floating-point numbers into text and back (std::to_chars,
std::from_chars) with code taken from Ryu, by Ulf Adams, and from fast_float,
by Daniel Lemire and the fast_float authors. Both may be used under the Apache
License, version 2.0, whose text follows (from the Debian package base-files
$(version_of base-files)).

EOF
    cat "$apache_license"
} >"$output"
