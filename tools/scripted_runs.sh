#!/usr/bin/env bash
# Scripted runs as a user's script makes them, many times over: "tavelo /M setup /F file /R"
# offscreen must write its file and exit 0 every time, and into a folder that cannot be written,
# or with a setup that cannot be loaded, exit 1 with the reason on standard error and no file.
# The hang this guards against came in some runs and not in others, so every case runs RUNS
# times (default 10).
#   MLS:   the shipped setup changed to MLS order 16, a maximised stored window and the floating
#          plot-type toolbar shown at 0,0, measured through a room-like loopback response;
#   Sweep: the shipped setup as it stands.
# Usage: tools/scripted_runs.sh [build folder] [runs]   (KEEP=1 keeps the home it made, and says where)
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
RUNS="${2:-10}"
PROGRAM="$BUILD/src/app/tavelo"
[ -x "$PROGRAM" ] || { echo "no program at $PROGRAM" >&2; exit 2; }

HOME_DIR="$(mktemp -d)"
if [ -n "${KEEP:-}" ]; then echo "home: $HOME_DIR"; else trap 'rm -rf "$HOME_DIR"' EXIT; fi
mkdir -p "$HOME_DIR/config" "$HOME_DIR/data" "$HOME_DIR/out"
cp -r "$ROOT/res/setups/." "$HOME_DIR/data/"

# A room-like response: exponentially decaying noise (RT60 0.4 s, 0.5 s long) after a direct
# sound, as 16-bit mono WAV at 48 kHz; Python's own modules write it.
python3 - "$HOME_DIR/room.wav" <<'PY'
import math, random, struct, sys, wave
rate, n = 48000, 24000
random.seed(7)
taps = [0.0] * n
taps[137] = 0.5
for i in range(300, n):
    taps[i] += 0.05 * random.gauss(0.0, 1.0) * math.exp(-6.9 * i / (0.4 * rate))
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(rate)
    w.writeframes(struct.pack("<%dh" % n, *(max(-32768, min(32767, int(v * 32768))) for v in taps)))
PY
printf '[VirtualSoundCard]\nResponseFile1=%s\nSource1=1\nSource2=2\nRealTime=0\n' "$HOME_DIR/room.wav" \
    > "$HOME_DIR/config/tavelo.ini"

SHIPPED="$HOME_DIR/data/SetupsMeasurement/Sound Cards_Default.tvm"
awk -F'\t' 'BEGIN { OFS = "\t"
        v["[MeasSettingsImpRes_StimulusType]"] = 2; v["[MainSeqOrder]"] = 16; v["[MainSeqType]"] = 0
        v["[WindowSize_IsZoomed]"] = 1; v["[PlotTypeToolBar_IsVisible]"] = 1
        v["[PlotTypeToolBar_Top]"] = 0; v["[PlotTypeToolBar_Left]"] = 0; v["[PlotTypeToolBar_IsFloating]"] = 1
        v["[MeasSettingsImpRes_DontDisplayBeforeMeas]"] = 1 }
    ($1 in v) { print $1, v[$1]; next } { print }' "$SHIPPED" > "$HOME_DIR/data/SetupsMeasurement/MlsRoom.tvm"

failures=0
run_case() {   # name setup target expected-status
    local name="$1" setup="$2" target="$3" expected="$4"
    for i in $(seq 1 "$RUNS"); do
        rm -f "$target"
        local start end status
        start=$(date +%s.%N)
        env -i PATH=/usr/bin:/bin TAVELO_HOME="$HOME_DIR" QT_QPA_PLATFORM=offscreen \
            timeout -s KILL 120 "$PROGRAM" /M "$setup" /F "$target" /R >"$HOME_DIR/stdout" 2>"$HOME_DIR/stderr"
        status=$?
        end=$(date +%s.%N)
        local verdict=ok
        if [ "$status" -ne "$expected" ]; then verdict="status $status"; fi
        if [ "$expected" -eq 0 ] && [ ! -s "$target" ]; then verdict="$verdict, no file"; fi
        if [ "$expected" -eq 1 ] && ! grep -q "Error: " "$HOME_DIR/stderr"; then verdict="$verdict, no reason"; fi
        if [ "$expected" -eq 1 ] && [ -e "$target" ]; then verdict="$verdict, a file"; fi
        [ "$verdict" = ok ] || failures=$((failures + 1))
        printf '%-14s run %2d: %-20s %6.1f s\n' "$name" "$i" "$verdict" "$(echo "$end - $start" | bc)"
        [ "$verdict" = ok ] || sed 's/^/    /' "$HOME_DIR/stderr" | tail -5
    done
}
# A folder below a plain file cannot be made, not even by root.
run_case "MLS"           MlsRoom              "$HOME_DIR/out/mls.tvx" 0
run_case "MLS unwrit."   MlsRoom              "$HOME_DIR/config/tavelo.ini/mls.tvx" 1
run_case "Sweep"         "Sound Cards_Default" "$HOME_DIR/out/sweep.tvx" 0
run_case "Sweep unwrit." "Sound Cards_Default" "$HOME_DIR/config/tavelo.ini/sweep.tvx" 1
run_case "No setup"      NoSuchSetup          "$HOME_DIR/out/none.tvx" 1
echo "$failures failed"
[ "$failures" -eq 0 ]
