# shellcheck shell=bash
# Sourced by the Wine scripts as `source wine-env.sh BUILD_DIR`: the environment in which the
# programs of that Windows build tree run under Wine. Nothing of it reaches ~/.wine or the
# system's temporary folder.
bastrel_wine_dir="$1/wine"
export WINEPREFIX="$bastrel_wine_dir/prefix"
export WINEARCH=win64
export WINEDEBUG=-all
# No prompts to install Mono or Gecko.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Debian's Wine keeps a wine-XXXXXX server folder under TMPDIR for every prefix.
export TMPDIR="$bastrel_wine_dir/tmp"
# An ungenerated locale makes Wine fall back to ASCII names.
for variable in $(compgen -e | grep '^LC_' || true); do
    unset "$variable"
done
unset LANGUAGE
export LANG=C.UTF-8
# How the scripts start Wine's programs: without address randomization. Debian's Wine 8 has no
# preloader to keep the address of the system's shared data free, so a program started with a
# randomized layout now and then ends at its very start, before its first line, when its heap
# happens to lie there ("failed to map the shared user data: c0000018", an error that
# WINEDEBUG=-all hides: the test fails with no output at all). With the layout fixed it never
# does.
# shellcheck disable=SC2034  # used by the scripts that source this one
bastrel_wine=(setarch "$(uname -m)" --addr-no-randomize wine)
