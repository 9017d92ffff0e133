#!/usr/bin/env bash
# Synthesises the game's sound library with sox and writes it to assets/sounds/
# as 44.1 kHz mono Ogg Vorbis, one file per sound class (CLASS.ogg).
#
# Needs only Debian's "sox" package (it pulls in libsox-fmt-base, which writes
# Ogg Vorbis). Re-running gives the same files: sox -R fixes its random numbers.
#
# Usage: tools/sounds/make_sounds.sh [OUTPUT_DIR]

# The voice functions (v_*) are called through a variable, by name.
# shellcheck disable=SC2317
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out_dir=${1:-$here/../../assets/sounds}
mkdir -p "$out_dir"
out_dir=$(cd "$out_dir" && pwd)

command -v sox >/dev/null || { echo "sox is missing: apt-get install -y sox" >&2; exit 1; }

R=44100                       # sample rate of every piece
QUALITY=4                     # Vorbis quality (0..10)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# ---------------------------------------------------------------- basics ---

# s ARGS...: runs sox with repeatable random numbers; a clipping warning fails.
s() {
  local err
  if ! err=$(sox -R "$@" 2>&1 >/dev/null); then
    echo "sox failed: sox $*" >&2; echo "$err" >&2; exit 1
  fi
  if grep -qi clip <<<"$err"; then
    echo "sox clipped: sox $*" >&2; echo "$err" >&2; exit 1
  fi
}

# gen SPEC...: a sox input (a pipe) that synthesises from silence.
gen() { printf '|sox -R -r %s -c 1 -n -p %s' "$R" "$*"; }

# semi NOTE: semitones from A4 (440 Hz) for a note name such as C4, F#3, Bb2.
semi() {
  local n=$1 l=${1:0:1} r=${1:1} a=0 base
  case $l in C) base=-9 ;; D) base=-7 ;; E) base=-5 ;; F) base=-4 ;;
             G) base=-2 ;; A) base=0 ;; B) base=2 ;; *) echo "bad note $n" >&2; exit 1 ;; esac
  case $r in '#'*) a=1; r=${r:1} ;; b*) a=-1; r=${r:1} ;; esac
  echo $((base + a + (r - 4) * 12))
}

# add SEMI OFFSET: semitone arithmetic with fractions (detuning, partials).
add() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a + b }'; }

samples() { awk -v t="$1" -v r="$R" 'BEGIN { printf "%d", t * r + 0.5 }'; }

silence() { s -r "$R" -c 1 -n -e floating-point -b 32 "$1" trim 0 "${2}s"; }

# tone OUT SAMPLES DECAY_DB ATTACK TYPE PART... [-- EFFECT...]
# A pitched note: each PART is [WAVE:]SEMI@VOLUME, one oscillator (of TYPE
# unless WAVE is given) SEMI semitones from A4. Its level
# falls exponentially by DECAY_DB over the note, and it starts and ends at zero.
tone() {
  local out=$1 n=$2 db=$3 att=$4 type=$5; shift 5
  local long=$(( n * 100 / db )) ins=() fx=()
  local p w
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    p=$1 w=$type
    [[ $p == *:* ]] && { w=${p%%:*}; p=${p#*:}; }
    ins+=(-v "${p#*@}" "$(gen synth "${long}s" "$w" "%${p%@*}")")
    shift
  done
  [ $# -gt 0 ] && shift
  fx=("$@")
  local rel=$(( n / 4 < 441 ? n / 4 : 441 ))
  local mix=()
  [ ${#ins[@]} -gt 3 ] && mix=(-m)
  s "${mix[@]}" "${ins[@]}" -e floating-point -b 32 "$out" "${fx[@]}" \
    fade l 0 "${long}s" "${long}s" trim 0 "${n}s" fade t "$att" "${n}s" "${rel}s"
}

# noise OUT SECONDS DECAY_DB COLOUR [EFFECT...]: an enveloped burst of noise.
noise() {
  local out=$1 n; n=$(samples "$2"); local db=$3 colour=$4; shift 4
  local long=$(( n * 100 / db ))
  s "$(gen synth "${long}s" "$colour")" -e floating-point -b 32 "$out" vol 0.5 "$@" \
    fade l 0 "${long}s" "${long}s" trim 0 "${n}s" fade t 0 "${n}s" 64s
}

# fit IN OUT SAMPLES: pads with silence or cuts (with a tiny fade) to a length.
fit() { s "$1" "$2" pad 0 "${3}s" trim 0 "${3}s" fade t 0 "${3}s" 32s; }

# mix OUT IN@VOL...: sums the inputs (shorter ones are padded with silence),
# at half the given volumes for headroom (every piece is normalised at the end).
mix() {
  local out=$1 ins=(); shift
  for a in "$@"; do ins+=(-v "$(awk -v v="${a##*@}" 'BEGIN { print v / 2 }')" "${a%@*}"); done
  if [ ${#ins[@]} -gt 3 ]; then s -m "${ins[@]}" "$out"; else s "${ins[@]}" "$out"; fi
}

# at IN OUT SECONDS: delays IN by SECONDS.
at() { s "$1" "$2" pad "$(samples "$3")s" 0; }

# ------------------------------------------------------------- sequencer ---

# seq OUT STEP VOICE TOKEN...: a monophonic (or chordal) line. Each TOKEN is
# NOTE[+NOTE...]:STEPS or r:STEPS (rest); STEP is in samples; VOICE is a
# function "VOICE OUT SAMPLES NOTE..." that renders one note to that length.
seq() {
  local out=$1 step=$2 voice=$3; shift 3
  local parts=() tok notes len f ns
  for tok in "$@"; do
    notes=${tok%:*}; len=$(( ${tok#*:} * step ))
    f="$work/n_${voice}_${notes//[+#]/_}_${len}.wav"
    if [ ! -f "$f" ]; then
      if [ "$notes" = r ]; then silence "$f" "$len"
      else IFS=+ read -ra ns <<<"$notes"; "$voice" "$f" "$len" "${ns[@]}"; fi
    fi
    parts+=("$f")
  done
  s "${parts[@]}" "$out"
}

# beat OUT STEP HIT PATTERN: a drum line; "x" in PATTERN is a hit of the
# sound file HIT (cut or padded to one step), "." is a rest, "|" is ignored.
beat() {
  local out=$1 step=$2 hit=$3 pat=${4//|/} parts=() i
  local h r="$work/rest_${step}.wav"
  h="$work/hit_$(basename "$hit" .wav)_${step}.wav"
  [ -f "$h" ] || fit "$hit" "$h" "$step"
  [ -f "$r" ] || silence "$r" "$step"
  for (( i = 0; i < ${#pat}; i++ )); do
    [ "${pat:i:1}" = x ] && parts+=("$h") || parts+=("$r")
  done
  s "${parts[@]}" "$out"
}

# ---------------------------------------------------------------- voices ---

notes_to_parts() {  # NOTE... -> SEMI@VOL with the level shared by the notes
  local vol; vol=$(awk -v k=$# 'BEGIN { printf "%.3f", 0.5 / k }')
  for n in "$@"; do echo "$(semi "$n")@$vol"; done
}

v_bass() {        # round plucked bass with a sine underneath
  local out=$1 n=$2 x; x=$(semi "$3")
  tone "$out" "$n" 30 0.003 pluck "$x@0.45" "sine:$x@0.3" -- lowpass 1400
}
v_softbass() {    # gentle sine bass
  local x; x=$(semi "$3")
  tone "$1" "$2" 24 0.01 sine "$x@0.5" "$(add "$x" 12)@0.12"
}
v_stab() {        # short off-beat organ/marimba chord
  local out=$1 n=$2; shift 2
  # shellcheck disable=SC2046
  tone "$out" "$n" 40 0.004 triangle $(notes_to_parts "$@") -- lowpass 3000
}
v_lead() {        # two slightly detuned thin squares: a cheeky quiz-show lead
  local x; x=$(semi "$3")
  tone "$1" "$2" 14 0.006 square "$x@0.22" "$(add "$x" 0.09)@0.22" -- lowpass 2600
}
v_bell() {        # music-box / glockenspiel bell
  local x; x=$(semi "$3")
  tone "$1" "$2" 36 0.002 sine "$x@0.5" "$(add "$x" 12)@0.18" "$(add "$x" 24.05)@0.07"
}
v_pad() {         # soft sustained chord (triangles), swelling in
  local out=$1 n=$2 parts=(); shift 2
  for p in $(notes_to_parts "$@"); do
    p=${p%@*}@$(awk -v v="${p#*@}" 'BEGIN { print v / 2 }')
    parts+=("$p" "$(add "${p%@*}" 0.1)@${p#*@}")
  done
  tone "$out" "$n" 8 0.05 triangle "${parts[@]}" -- lowpass 2000 tremolo 5 20
}
v_brass() {       # brassy fanfare voice: sawtooths through a low-pass filter
  local out=$1 n=$2 parts=(); shift 2
  for p in $(notes_to_parts "$@"); do
    p=${p%@*}@$(awk -v v="${p#*@}" 'BEGIN { print v / 2 }')
    parts+=("$p" "$(add "${p%@*}" 0.12)@${p#*@}")
  done
  tone "$out" "$n" 12 0.02 sawtooth "${parts[@]}" -- lowpass 2200 lowpass 3500
}
v_pluck() {       # short pizzicato
  local x; x=$(semi "$3")
  tone "$1" "$2" 45 0.002 pluck "$x@0.5" -- lowpass 3000
}

# ------------------------------------------------------------------ drums ---

d="$work/drum"; mkdir -p "$d"
# kick: a sine sweeping down; snare: noise over a short tone; hats: bright noise
s "$(gen synth 0.4 sine 160/45)" "$d/kick0.wav" fade l 0 0.4 0.4 trim 0 0.16 fade t 0.001 0.16 0.01
s "$d/kick0.wav" "$d/kick.wav" vol 0.9
noise "$d/snn.wav" 0.16 60 whitenoise highpass 900 lowpass 8000
tone "$d/snt.wav" "$(samples 0.1)" 60 0.001 sine "$(semi G3)@0.5"
mix "$d/snare.wav" "$d/snn.wav@0.55" "$d/snt.wav@0.6"
noise "$d/hat.wav" 0.05 70 whitenoise highpass 7000
noise "$d/ohat.wav" 0.18 40 whitenoise highpass 6500
noise "$d/shaker.wav" 0.06 50 pinknoise highpass 5000 fade t 0.02
noise "$d/crash.wav" 1.6 45 whitenoise highpass 3500 lowpass 11000
tone "$d/tick.wav" "$(samples 0.06)" 60 0.0005 sine "$(semi E7)@0.4" "$(semi B7)@0.15" -- highpass 600
tone "$d/tock.wav" "$(samples 0.06)" 60 0.0005 sine "$(semi A6)@0.4" "$(semi E7)@0.15" -- highpass 500

# loop OUT LEN_SAMPLES IN [REVERB...]: adds a reverb and folds its tail past
# LEN back onto the start, so the piece repeats without a seam.
loop() {
  local out=$1 len=$2 in=$3; shift 3
  s "$in" "$work/lp_full.wav" gain -n -6 pad 0 2 reverb "$@"
  s "$work/lp_full.wav" "$work/lp_body.wav" trim 0 "${len}s"
  s "$work/lp_full.wav" "$work/lp_tail.wav" trim "${len}s"
  mix "$out" "$work/lp_body.wav@1" "$work/lp_tail.wav@1"
}

# tail OUT IN SECONDS [REVERB...]: a one-shot with a reverb, cut to SECONDS.
tail_() {
  local out=$1 in=$2 t=$3; shift 3
  s "$in" "$out" gain -n -6 pad 0 2 reverb "$@" trim 0 "$t" fade t 0 "$t" 0.05
}

# finish IN CLASS: normalises to -3 dBFS and writes the Ogg Vorbis file.
finish() {
  s "$1" -C "$QUALITY" --comment "Morvane sound: $2" "$work/$2.ogg" gain -n -3
  mv -f "$work/$2.ogg" "$out_dir/$2.ogg"
}

t="$work/t"; mkdir -p "$t"

# ============================================================ funkyMusic ===
# C | Am | F | G at ~110 BPM, 16 sixteenth-note steps a bar, 4 bars (8.7 s).
ST=6000
seq "$t/fm_bass.wav" $ST v_bass \
  C2:2 r:1 C3:1 r:1 C2:1 r:2 G2:2 r:1 G2:1 A2:1 r:1 B2:2 \
  A1:2 r:1 A2:1 r:1 A1:1 r:2 E2:2 r:1 E2:1 G2:1 r:1 G#2:2 \
  F2:2 r:1 F3:1 r:1 F2:1 r:2 C3:2 r:1 C3:1 A2:1 r:1 F2:2 \
  G2:2 r:1 G3:1 r:1 G2:1 r:2 D3:2 r:1 B2:1 A2:1 r:1 G2:2
seq "$t/fm_stab.wav" $ST v_stab \
  r:2 E4+G4+C5:1 r:3 E4+G4+C5:1 r:1 r:2 E4+G4+C5:1 r:3 E4+G4+C5:2 \
  r:2 E4+A4+C5:1 r:3 E4+A4+C5:1 r:1 r:2 E4+A4+C5:1 r:3 E4+A4+C5:2 \
  r:2 F4+A4+C5:1 r:3 F4+A4+C5:1 r:1 r:2 F4+A4+C5:1 r:3 F4+A4+C5:2 \
  r:2 D4+G4+B4:1 r:3 D4+G4+B4:1 r:1 r:2 D4+G4+B4:1 r:3 D4+G4+B4:2
seq "$t/fm_lead.wav" $ST v_lead \
  E5:2 G5:2 r:1 G5:1 A5:2 G5:2 E5:2 C5:2 D5:2 \
  E5:3 C5:1 r:2 A4:2 C5:2 E5:2 D5:4 \
  F5:2 A5:2 r:1 A5:1 C6:2 A5:2 F5:2 A5:2 G5:2 \
  G5:2 F5:2 E5:2 D5:2 B4:2 D5:2 G4:3 r:1
K="x.....x.x...x...|x.....x.x...x..x"
beat "$t/fm_kick.wav" $ST "$d/kick.wav" "$K|$K"
beat "$t/fm_snare.wav" $ST "$d/snare.wav" "....x.......x...|....x.......x.xx|....x.......x...|....x.......x.x."
beat "$t/fm_hat.wav" $ST "$d/hat.wav" "x.x.x.x.x.x.x.x.|x.x.x.x.x.x.x.x.|x.x.x.x.x.x.x.x.|x.x.x.x.x.x.x.x."
beat "$t/fm_ohat.wav" $ST "$d/ohat.wav" ".......x.......x|.......x.......x|.......x.......x|.......x........"
mix "$t/fm_mix.wav" "$t/fm_bass.wav@0.9" "$t/fm_stab.wav@0.5" "$t/fm_lead.wav@0.55" \
  "$t/fm_kick.wav@0.7" "$t/fm_snare.wav@0.35" "$t/fm_hat.wav@0.18" "$t/fm_ohat.wav@0.12"
loop "$t/funkyMusic.wav" $((64 * ST)) "$t/fm_mix.wav" 30 60 40
finish "$t/funkyMusic.wav" funkyMusic

# ========================================================= musicInstruct ===
# F | Dm | Bb | C at 120 BPM, music box arpeggios over a soft bass (8 s).
ST=5512
seq "$t/mi_arp.wav" $ST v_bell \
  F4:2 A4:2 C5:2 A4:2 F5:2 C5:2 A4:2 C5:2 \
  D4:2 F4:2 A4:2 F4:2 D5:2 A4:2 F4:2 A4:2 \
  Bb3:2 D4:2 F4:2 D4:2 Bb4:2 F4:2 D4:2 F4:2 \
  C4:2 E4:2 G4:2 E4:2 C5:2 G4:2 E4:2 G4:2
seq "$t/mi_mel.wav" $ST v_bell \
  A5:4 G5:2 F5:2 C6:6 r:2 \
  A5:4 F5:2 D5:2 A5:6 r:2 \
  Bb5:4 A5:2 G5:2 F5:4 D5:4 \
  E5:4 F5:2 G5:2 C5:6 r:2
seq "$t/mi_bass.wav" $ST v_softbass \
  F2:6 F2:2 C3:8 D2:6 D2:2 A2:8 Bb1:6 Bb1:2 F2:8 C2:6 C2:2 G2:8
beat "$t/mi_shk.wav" $ST "$d/shaker.wav" "..x...x...x...x.|..x...x...x...x.|..x...x...x...x.|..x...x...x.x.x."
mix "$t/mi_mix.wav" "$t/mi_arp.wav@0.35" "$t/mi_mel.wav@0.5" "$t/mi_bass.wav@0.8" "$t/mi_shk.wav@0.15"
loop "$t/musicInstruct.wav" $((64 * ST)) "$t/mi_mix.wav" 50 50 60
finish "$t/musicInstruct.wav" musicInstruct

# ========================================================== questionMusic ===
# A tense ticking loop: A minor ostinato edging up a half step (4 s, loops).
ST=5512
seq "$t/qm_bass.wav" $ST v_bass \
  A1:2 A1:2 A2:2 A1:2 A1:2 A1:2 A2:2 A1:2 \
  Bb1:2 Bb1:2 Bb2:2 Bb1:2 Bb1:2 Bb1:2 Bb2:2 Bb1:2
seq "$t/qm_pizz.wav" $ST v_pluck \
  E5:2 r:2 F5:2 r:2 E5:2 r:2 F5:2 r:2 \
  F5:2 r:2 Gb5:2 r:2 F5:2 r:2 Gb5:2 r:2
seq "$t/qm_pad.wav" $ST v_pad A3+C4+E4:16 Bb3+D4+F4:16
beat "$t/qm_tick.wav" $ST "$d/tick.wav" "x.......x.......|x.......x......."
beat "$t/qm_tock.wav" $ST "$d/tock.wav" "....x.......x...|....x.......x..."
beat "$t/qm_kick.wav" $ST "$d/kick.wav" "x.......x.......|x.......x...x.x."
mix "$t/qm_mix.wav" "$t/qm_bass.wav@0.7" "$t/qm_pizz.wav@0.3" "$t/qm_pad.wav@0.35" \
  "$t/qm_tick.wav@0.3" "$t/qm_tock.wav@0.3" "$t/qm_kick.wav@0.5"
loop "$t/questionMusic.wav" $((32 * ST)) "$t/qm_mix.wav" 25 60 30
finish "$t/questionMusic.wav" questionMusic

# ========================================================== musicNewRound ===
# A bouncy "here we go!" sting: snare pick-up, brass hits, a cheeky run (4 s).
ST=5512
seq "$t/nr_brass.wav" $ST v_brass \
  r:4 G4+C5:2 r:1 G4+C5:1 r:2 G4+C5+E5:4 r:2 \
  A4+D5:2 r:1 A4+D5:1 B4+F5:2 r:2 C5+E5+G5:6 r:2
seq "$t/nr_lead.wav" $ST v_lead \
  r:16 r:8 C6:1 B5:1 A5:1 G5:1 E5:1 D5:1 C5:2
seq "$t/nr_bass.wav" $ST v_bass \
  r:4 C2:2 r:1 C2:1 r:2 C3:2 G2:2 E2:2 \
  D2:2 r:1 D2:1 G2:2 r:2 C2:8
beat "$t/nr_snare.wav" $ST "$d/snare.wav" "xxxx............|..x.x.xxx......."
beat "$t/nr_kick.wav" $ST "$d/kick.wav" "....x.....x.x...|x.....x.x......."
mix "$t/nr_mix0.wav" "$t/nr_brass.wav@0.6" "$t/nr_lead.wav@0.45" "$t/nr_bass.wav@0.8" \
  "$t/nr_snare.wav@0.35" "$t/nr_kick.wav@0.6"
at "$d/crash.wav" "$t/nr_crash.wav" "$(awk -v s=$ST 'BEGIN{print 24*s/44100}')"
mix "$t/nr_mix.wav" "$t/nr_mix0.wav@1" "$t/nr_crash.wav@0.15"
tail_ "$t/musicNewRound.wav" "$t/nr_mix.wav" 4.0 30 50 50
finish "$t/musicNewRound.wav" musicNewRound

# ================================================================ sndKarate ===
# A fast whoosh into a punchy thwack (0.4 s).
sweep() {  # OUT SECONDS FROM_HZ TO_HZ BANDS: noise through a rising band
  # One noise, filtered at BANDS+1 centre frequencies; each filtered copy is
  # heard through a triangular window and the windows overlap by half, so the
  # band glides smoothly without joins.
  local out=$1 n f0=$3 f1=$4 k=$5 parts=() i f seg st len fin fout
  n=$(samples "$2"); seg=$(( n / k ))
  s "$(gen synth "$(( k * seg + 4410 ))s" pinknoise)" "$work/sw_noise.wav" vol 0.5
  for (( i = 0; i <= k; i++ )); do
    f=$(awk -v a="$f0" -v b="$f1" -v i="$i" -v k="$k" 'BEGIN { printf "%d", a * (b / a) ^ (i / k) }')
    st=$(( i > 0 ? (i - 1) * seg : 0 ))
    len=$(( (i < k ? (i + 1) * seg : k * seg) - st ))
    fin=$(( i > 0 ? seg : 0 )); fout=$(( i < k ? seg : 0 ))
    s "$work/sw_noise.wav" "$work/sw_$i.wav" bandpass "$f" 1.2q \
      trim "$(( 4410 + st ))s" "${len}s" fade t "${fin}s" "${len}s" "${fout}s" pad "${st}s" 0
    parts+=("$work/sw_$i.wav@2")
  done
  mix "$out" "${parts[@]}"
}
sweep "$t/ka_sw0.wav" 0.2 500 5000 16
s "$t/ka_sw0.wav" "$t/ka_sw.wav" fade q 0.14 -0 0.05
s "$(gen synth 0.5 sine 260/50)" "$t/ka_thump.wav" fade l 0 0.5 0.5 trim 0 0.2 fade t 0 0.2 0.02
noise "$t/ka_snap.wav" 0.08 60 whitenoise bandpass 2500 0.8q
mix "$t/ka_hit.wav" "$t/ka_thump.wav@0.9" "$t/ka_snap.wav@0.6" "$d/snare.wav@0.3"
at "$t/ka_hit.wav" "$t/ka_hit2.wav" 0.19
mix "$t/ka_mix.wav" "$t/ka_sw.wav@0.7" "$t/ka_hit2.wav@1"
tail_ "$t/sndKarate.wav" "$t/ka_mix.wav" 0.42 20 50 30
finish "$t/sndKarate.wav" sndKarate

# ======================================================== questionsIconsMP3 ===
# A quick glockenspiel run up to a bright C major chord (1.5 s).
ST=4410
seq "$t/qi_run.wav" $ST v_bell C5:1 E5:1 G5:1 C6:1 E6:1 G6:1 r:9
b="$t/qi_ch"
v_bell "${b}1.wav" "$(samples 1.0)" C6
v_bell "${b}2.wav" "$(samples 1.0)" E6
v_bell "${b}3.wav" "$(samples 1.0)" G6
v_stab "${b}4.wav" "$(samples 0.5)" C5 E5 G5 C6
mix "$t/qi_chord.wav" "${b}1.wav@0.4" "${b}2.wav@0.4" "${b}3.wav@0.4" "${b}4.wav@0.5"
at "$t/qi_chord.wav" "$t/qi_chord2.wav" 0.6
mix "$t/qi_mix.wav" "$t/qi_run.wav@0.6" "$t/qi_chord2.wav@1"
tail_ "$t/questionsIconsMP3.wav" "$t/qi_mix.wav" 1.5 40 50 50
finish "$t/questionsIconsMP3.wav" questionsIconsMP3

# ========================================================= CorrectAnswerMP3 ===
# "Ding-DING!": a bright rising chime onto a major chord (1 s).
c="$t/ca"
v_bell "${c}1.wav" "$(samples 0.9)" G5
v_bell "${c}2.wav" "$(samples 0.8)" C6
v_bell "${c}3.wav" "$(samples 0.8)" E6
v_bell "${c}4.wav" "$(samples 0.8)" G6
v_bell "${c}5.wav" "$(samples 0.8)" C7
at "${c}2.wav" "${c}2d.wav" 0.11; at "${c}3.wav" "${c}3d.wav" 0.11
at "${c}4.wav" "${c}4d.wav" 0.11; at "${c}5.wav" "${c}5d.wav" 0.13
mix "$t/ca_mix.wav" "${c}1.wav@0.5" "${c}2d.wav@0.45" "${c}3d.wav@0.35" "${c}4d.wav@0.3" "${c}5d.wav@0.2"
tail_ "$t/CorrectAnswerMP3.wav" "$t/ca_mix.wav" 1.0 40 50 50
finish "$t/CorrectAnswerMP3.wav" CorrectAnswerMP3

# ========================================================== timeupAnswerMP3 ===
# "Wah-wah-wah-waaah": a muted brass falling by half steps (1 s).
ww() {  # OUT SECONDS FROM TO: one muted-trombone note bending down a little
  local out=$1 dur=$2 a b; a=$(semi "$3"); b=$(semi "$4")
  s -m -v 0.4 "$(gen synth "$dur" sawtooth "%$a:%$b")" -v 0.4 "$(gen synth "$dur" square "%$(add "$a" 0.1):%$(add "$b" 0.1)")" \
    -e floating-point -b 32 "$out" lowpass 900 lowpass 1400 tremolo 7 35 fade h 0.03 "$dur" 0.06
}
ww "$t/tu1.wav" 0.2 G3 F#3
ww "$t/tu2.wav" 0.2 F#3 F3
ww "$t/tu3.wav" 0.2 F3 E3
ww "$t/tu4.wav" 0.4 E3 Eb3
s "$t/tu1.wav" "$t/tu2.wav" "$t/tu3.wav" "$t/tu4.wav" "$t/tu_mix.wav"
tail_ "$t/timeupAnswerMP3.wav" "$t/tu_mix.wav" 1.05 20 60 30
finish "$t/timeupAnswerMP3.wav" timeupAnswerMP3

# ============================================================ roundOverMP3 ===
# "Ta-ta-ta-TAAA!": brass triplets and a held chord with a cymbal (2.5 s).
ST=3675   # triplet eighths at 120 BPM
seq "$t/ro_brass.wav" $ST v_brass \
  G4+C5:1 G4+C5:1 G4+C5:1 C5+E5:3 r:1 A4+D5:1 B4+F5:2 C5+E5+G5:12
seq "$t/ro_bass.wav" $ST v_bass C2:1 C2:1 C2:1 C3:3 r:1 D2:1 G2:2 C2:12
beat "$t/ro_snare.wav" $ST "$d/snare.wav" "xxx....xx..."
beat "$t/ro_kick.wav" $ST "$d/kick.wav" "...x......x."
at "$d/crash.wav" "$t/ro_crash.wav" "$(awk -v s=$ST 'BEGIN{print 10*s/44100}')"
mix "$t/ro_mix.wav" "$t/ro_brass.wav@0.7" "$t/ro_bass.wav@0.7" "$t/ro_snare.wav@0.3" \
  "$t/ro_kick.wav@0.6" "$t/ro_crash.wav@0.18"
tail_ "$t/roundOverMP3.wav" "$t/ro_mix.wav" 2.5 40 50 60
finish "$t/roundOverMP3.wav" roundOverMP3

# ======================================================= computingNoiseMP3 ===
# Playful computer blips on a fixed pseudo-random sequence (2 s).
parts=(); x=12345
for (( i = 0; i < 34; i++ )); do
  x=$(( (x * 1103515245 + 12345) % 2147483648 ))
  pitch=$(( 10 + (x >> 16) % 25 ))            # semitones above A4
  len=$(( (x >> 24) % 3 == 0 ? 3528 : 2646 )) # 80 ms or 60 ms
  f="$work/blip_$i.wav"
  if (( i % 7 == 4 )); then                   # now and then a short gap
    silence "$f" "$len"
  else
    tone "$f" "$len" 20 0.002 square "$pitch@0.3" -- lowpass 4000
  fi
  parts+=("$f")
done
s "${parts[@]}" "$t/cn_blips.wav"
s "$(gen synth 2 sine 110 synth 2 sine amod 6 60)" "$t/cn_hum.wav" lowpass 400 fade t 0.1 2 0.2
mix "$t/cn_mix.wav" "$t/cn_blips.wav@0.7" "$t/cn_hum.wav@0.06"
s "$t/cn_mix.wav" "$t/computingNoiseMP3.wav" trim 0 2.0 fade t 0.005 2.0 0.08
finish "$t/computingNoiseMP3.wav" computingNoiseMP3

# ============================================================ levelOverMP3 ===
# A bigger fanfare: rising brass, a drum roll and a bright final chord (3 s).
ST=2756   # sixteenths at 120 BPM (slightly quick)
seq "$t/lo_brass.wav" $ST v_brass \
  C5+E5:2 r:1 C5+E5:1 C5+E5:2 r:2 D5+F5:2 r:1 D5+F5:1 D5+F5:2 r:2 \
  E5+G5:2 r:1 E5+G5:1 F5+A5:2 G5+B5:2 C5+E5+G5+C6:24
seq "$t/lo_bell.wav" $ST v_bell \
  r:24 G5:1 C6:1 E6:1 G6:1 C7:12 r:8
seq "$t/lo_bass.wav" $ST v_bass \
  C2:2 r:1 C2:1 C3:2 r:2 D2:2 r:1 D2:1 D3:2 r:2 E2:2 r:1 E2:1 F2:2 G2:2 C2:24
beat "$t/lo_snare.wav" $ST "$d/snare.wav" "....x.......x...|x.x.xxxx|x"
beat "$t/lo_kick.wav" $ST "$d/kick.wav" "x.......x.......|x.......|x"
at "$d/crash.wav" "$t/lo_crash.wav" "$(awk -v s=$ST 'BEGIN{print 24*s/44100}')"
mix "$t/lo_mix.wav" "$t/lo_brass.wav@0.7" "$t/lo_bell.wav@0.35" "$t/lo_bass.wav@0.7" \
  "$t/lo_snare.wav@0.3" "$t/lo_kick.wav@0.6" "$t/lo_crash.wav@0.2"
tail_ "$t/levelOverMP3.wav" "$t/lo_mix.wav" 3.0 45 50 70
finish "$t/levelOverMP3.wav" levelOverMP3

# ============================================================== megaQbonus ===
# Sparkly "ding-ding": two high bells with a glitter of tiny pips (0.7 s).
v_bell "$t/mq1.wav" "$(samples 0.5)" E6
v_bell "$t/mq2.wav" "$(samples 0.5)" B6
at "$t/mq2.wav" "$t/mq2d.wav" 0.12
seq "$t/mq_pips.wav" 1323 v_bell r:2 E7:1 G#7:1 B7:1 E8:1 B7:1 E8:1 r:4
mix "$t/mq_mix.wav" "$t/mq1.wav@0.5" "$t/mq2d.wav@0.5" "$t/mq_pips.wav@0.15"
tail_ "$t/megaQbonus.wav" "$t/mq_mix.wav" 0.7 40 50 40
finish "$t/megaQbonus.wav" megaQbonus

# ================================================================ explode ===
# Cartoon brain burst: a pop, a low boom and a crackling rumble (1 s).
s "$(gen synth 0.08 sine 1500/200)" "$t/ex_pop.wav" fade t 0 0.08 0.04
s "$(gen synth 1.5 sine 180/40)" "$t/ex_boom.wav" fade l 0 1.5 1.5 trim 0 0.9 fade t 0.005 0.9 0.1
noise "$t/ex_rumble.wav" 1.0 45 brownnoise lowpass 1500
noise "$t/ex_crackle.wav" 0.35 40 whitenoise bandpass 3000 1q
mix "$t/ex_mix0.wav" "$t/ex_pop.wav@0.5" "$t/ex_boom.wav@0.8" "$t/ex_rumble.wav@0.9" "$t/ex_crackle.wav@0.35"
s "$t/ex_mix0.wav" "$t/ex_mix.wav" gain -n -12 overdrive 8 gain -n -6
tail_ "$t/explode.wav" "$t/ex_mix.wav" 1.0 30 60 40
finish "$t/explode.wav" explode

# =============================================================== timeBars ===
# A rising swoosh with a faint whistle for the sliding time bars (0.6 s).
sweep "$t/tb_sw0.wav" 0.6 300 6000 30
s "$t/tb_sw0.wav" "$t/tb_sw.wav" fade q 0.35 -0 0.22
s "$(gen synth 0.6 sine 400/1600)" "$t/tb_wh.wav" fade q 0.3 0.6 0.25
mix "$t/tb_mix.wav" "$t/tb_sw.wav@0.8" "$t/tb_wh.wav@0.05"
tail_ "$t/timeBars.wav" "$t/tb_mix.wav" 0.6 20 50 30
finish "$t/timeBars.wav" timeBars

# ============================================================== beepShort ===
# A short clean beep (0.15 s).
s -m -v 0.5 "$(gen synth 0.15 sine 880)" -v 0.12 "$(gen synth 0.15 sine 1760)" \
  "$t/beepShort.wav" fade h 0.005 0.15 0.03
finish "$t/beepShort.wav" beepShort

# ========================================================== achievemntMP3 ===
# Achievement shimmer: a fast rising bell arpeggio onto a trembling chord (1.5 s).
parts=(); i=0
for n in C6 E6 G6 C7 E7 G7 C8; do
  v_bell "$t/ac_$i.wav" "$(samples 1.0)" "$n"
  at "$t/ac_$i.wav" "$t/ac_${i}d.wav" "$(awk -v i=$i 'BEGIN{print i*0.05}')"
  parts+=("$t/ac_${i}d.wav@0.22"); i=$((i + 1))
done
v_pad "$t/ac_pad.wav" "$(samples 1.2)" C5 E5 G5 C6
s "$t/ac_pad.wav" "$t/ac_pad2.wav" tremolo 11 50
at "$t/ac_pad2.wav" "$t/ac_padd.wav" 0.25
mix "$t/ac_mix.wav" "${parts[@]}" "$t/ac_padd.wav@0.6"
tail_ "$t/achievemntMP3.wav" "$t/ac_mix.wav" 1.5 60 40 70
finish "$t/achievemntMP3.wav" achievemntMP3

# ================================================================= check ===
classes=(funkyMusic musicInstruct musicNewRound questionMusic sndKarate
         questionsIconsMP3 CorrectAnswerMP3 timeupAnswerMP3 roundOverMP3
         computingNoiseMP3 levelOverMP3 megaQbonus explode timeBars beepShort
         achievemntMP3)
fail=0 total=0
printf '%-20s %8s %8s %9s\n' sound bytes seconds peak_dBFS
for c in "${classes[@]}"; do
  f="$out_dir/$c.ogg"
  if [ ! -s "$f" ]; then echo "missing or empty: $f" >&2; fail=1; continue; fi
  bytes=$(stat -c %s "$f"); total=$((total + bytes))
  secs=$(sox --i -D "$f")
  peak=$(sox "$f" -n stat 2>&1 | awk '/Maximum amplitude/ { mx = $3 } /Minimum amplitude/ { mn = -$3 }
    END { p = mx > mn ? mx : mn; printf "%.1f", 20 * log(p) / log(10) }')
  printf '%-20s %8d %8.2f %9s\n' "$c" "$bytes" "$secs" "$peak"
done
printf '%-20s %8d\n' total "$total"
exit $fail
