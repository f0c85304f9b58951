#!/bin/bash
# Two qel processes on loopback play one match over ENet: both must print the
# same final "verdict=... ticks=... state=..." line and turn hashes and
# neither may be out of step; then each one's replay file must re-play to the
# match's end, and re-simulate with its tick trace written.
set -u
QEL="$1"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export HOME="$WORK"
PORT=$(( 20000 + ($$ % 20000) ))
echo '{"players":2,"turn_time":2.0,"round_limit":3,"sim_seed":4242}' > "$WORK/s.json"
"$QEL" --host --port "$PORT" --settings "$WORK/s.json" --name Ann > "$WORK/host.out" 2>&1 &
HOST=$!
"$QEL" --join "127.0.0.1:$PORT" --name Bo > "$WORK/join.out" 2>&1
wait "$HOST"
for f in host join; do
  grep -q '^desynced=0$' "$WORK/$f.out" || { echo "$f out of step"; cat "$WORK/$f.out"; exit 1; }
done
H=$(grep '^turn_hashes=' "$WORK/host.out"); J=$(grep '^turn_hashes=' "$WORK/join.out")
[ -n "$H" ] && [ "$H" = "$J" ] || { echo "turn hashes differ: $H / $J"; exit 1; }
# The whole last line: the verdict, the tick both stopped at and the state there.
HV=$(grep '^verdict=' "$WORK/host.out"); JV=$(grep '^verdict=' "$WORK/join.out")
[ -n "$HV" ] && [ "$HV" = "$JV" ] || { echo "final lines differ: $HV / $JV"; exit 1; }
# Both outputs end alike: nothing the host logs as the joiner leaves comes after the result.
HL=$(grep -v '^$' "$WORK/host.out" | tail -3); JL=$(grep -v '^$' "$WORK/join.out" | tail -3)
[ "$HL" = "$JL" ] || { echo "the outputs end differently:"; echo "$HL"; echo "--"; echo "$JL"; exit 1; }
N=0
for r in "$WORK"/.local/share/qel/replays/*.qelreplay; do
  "$QEL" --replay "$r" | grep -q '^matched the recording$' || { echo "replay $r differs"; exit 1; }
  "$QEL" --qel-resim "$r" --qel-trace "$WORK/trace_$N.txt" > "$WORK/probe.out" 2>&1
  grep -q 'MATCHED the recording at every check' "$WORK/probe.out" || { echo "probe of $r differs"; exit 1; }
  # The probe writes its trace, one line a tick it ran.
  TICKS=$(grep -o 'RESIM DONE on [^:]*: [0-9]* ticks' "$WORK/probe.out" | grep -o '[0-9]* ticks' | grep -o '[0-9]*')
  LINES=$(wc -l < "$WORK/trace_$N.txt" 2>/dev/null || echo 0)
  [ -n "$TICKS" ] && [ "$TICKS" -gt 0 ] && [ "$LINES" = "$TICKS" ] ||
    { echo "the probe of $r ran $TICKS ticks and traced $LINES"; exit 1; }
  N=$((N + 1))
done
[ "$N" -ge 2 ] || { echo "expected a replay from each peer, found $N"; exit 1; }
echo "two peers in step: $H $HV"
