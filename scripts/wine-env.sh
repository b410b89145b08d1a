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
