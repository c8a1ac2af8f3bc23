#!/bin/sh
# What a newcomer meets running sim_ecu: --help says how to point the
# program at it, an unknown option is refused, and once running it prints
# its path alone on the first line (bench/quenvar-cpu.sh reads it there) and
# the Oskat.ini line for that path on the second.
#   sim_ecu_test.sh path/to/sim_ecu
set -u
sim=$1
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$sim" --help >"$work/out" 2>"$work/err" || fail "--help exited $?"
grep -q '^usage: sim_ecu' "$work/out" || fail "--help printed no usage on stdout"
grep -q 'Port=/dev/pts/N.*Oskat.ini' "$work/out" || fail "--help does not name the Oskat.ini line"
[ -s "$work/err" ] && fail "--help wrote to stderr"

"$sim" --no-such-option >"$work/out" 2>"$work/err" && fail "an unknown option was accepted"
grep -q '^usage: sim_ecu' "$work/err" || fail "an unknown option printed no usage on stderr"
[ -s "$work/out" ] && fail "an unknown option wrote to stdout"

# The simulated ECU ends with this script, however the script ends.
setpriv --pdeathsig KILL "$sim" >"$work/out" &
pid=$!
for _ in $(seq 200); do
  [ "$(wc -l <"$work/out")" -ge 2 ] && break
  sleep 0.05
done
path=$(sed -n 1p "$work/out")
echo "$path" | grep -Eq '^/dev/pts/[0-9]+$' || fail "first line is not a pty path: '$path'"
sed -n 2p "$work/out" | grep -qF "\"Port=$path\" in Oskat.ini" || fail "second line: '$(sed -n 2p "$work/out")'"
echo "ok: $path"
