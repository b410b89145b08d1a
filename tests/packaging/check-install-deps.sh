#!/usr/bin/env bash
# scripts/install-deps.sh against a stand-in apt-get: it waits while another apt holds a lock
# and then installs, fails at once on any other error, and gives up on a lock that is never
# freed. Nothing is installed: apt-get, dpkg-query and id on the PATH are the stand-ins.
#   check-install-deps.sh
set -euo pipefail

repository=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/bastrel-deps.XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

mkdir "$work/bin"
# Every package is missing; the caller is root.
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\necho 0\n' >"$work/bin/id"
# apt-get logs its arguments, one call to a line, and answers the next answer of its script:
# "lock" (the error of apt while another apt holds the lists' lock), "other" (another error)
# or "ok". Past the end of the script it answers the script's last line.
cat >"$work/bin/apt-get" <<'EOF'
#!/bin/bash
echo "$*" >>"$APT_LOG"
calls=$(wc -l <"$APT_LOG")
answer=$(sed -n "${calls}p" "$APT_ANSWERS")
[ -n "$answer" ] || answer=$(tail -n 1 "$APT_ANSWERS")
case $answer in
    lock)
        echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
        echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
        exit 100
        ;;
    other)
        echo "E: Unable to locate package no-such-package" >&2
        exit 100
        ;;
esac
exit 0
EOF
chmod +x "$work/bin/"*

# Runs install-deps.sh with apt-get answering ANSWERS (one to a line); sets status, calls and
# output.
run_install() {
    local case_dir=$work/case-$1
    shift
    mkdir "$case_dir"
    printf '%s\n' "$@" >"$case_dir/answers"
    : >"$case_dir/log"
    status=0
    output=$(PATH="$work/bin:$PATH" APT_LOG="$case_dir/log" APT_ANSWERS="$case_dir/answers" \
        BASTREL_APT_LOCK_WAIT=2 BASTREL_APT_LOCK_RETRY=0.1 \
        "$repository/scripts/install-deps.sh" 2>&1) || status=$?
    log=$case_dir/log
    calls=$(wc -l <"$log")
}

# Another apt holds the lock for two tries: the update is tried again, then the packages go in.
run_install waits lock lock ok
updates=$(grep -c '^-o DPkg::Lock::Timeout=[0-9]* update' "$log" || true)
installs=$(grep -c '^-o DPkg::Lock::Timeout=[0-9]* install .* qt6-base-dev' "$log" || true)
if [ $status -eq 0 ] && [ "$updates" -eq 3 ] && [ "$installs" -eq 1 ] && [ "$calls" -eq 4 ] &&
    grep -q 'waiting for it' <<<"$output"; then
    pass "a held lock is waited for, then the update and the install run"
else
    fail "with the lock held twice: exit $status, $updates updates, $installs installs:"
    cat "$log" >&2
    echo "$output" >&2
fi

# Any other error ends the install at once, with apt's message and status.
run_install other other
if [ $status -eq 100 ] && [ "$calls" -eq 1 ] && grep -q 'no-such-package' <<<"$output"; then
    pass "another error fails at once with apt's message"
else
    fail "another error: exit $status after $calls calls: $output"
fi

# A lock that is never freed: the wait ends, with apt's message and status.
run_install never-freed lock
if [ $status -eq 100 ] && [ "$calls" -gt 1 ] && ! grep -q ' install ' "$log" &&
    grep -q 'Could not get lock' <<<"$output"; then
    pass "a lock never freed ends the wait after $calls tries, with apt's message"
else
    fail "a lock never freed: exit $status after $calls calls: $output"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) of install-deps.sh failed" >&2
    exit 1
fi
echo "every check of install-deps.sh passed"
