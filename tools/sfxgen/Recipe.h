#pragma once
// Sound recipes: JSON descriptions of a sound, checked strictly so that a typo is an error, not silence.
//
// A recipe is an object with these keys (all optional unless stated):
//   "about"       free text, ignored
//   "channels"    1 (default) or 2
//   "length"      seconds; default: until the last sound has rung out
//   "loop"        true: a seamless loop; sounds past the end wrap to the start, no end fades
//   "fade"        {"in": s, "out": s} edge fades of a one-shot (default 0.002 / 0.01)
//   "peak"        dBFS of the loudest sample after normalising (default -3, range -40..0)
//   "seed"        noise seed (default 1); the same recipe always gives the same file
//   "bpm"         tempo of the tracks (default 120)
//   "layers"      [layer...]   oscillator voices, summed
//   "instruments" {name: {"layers": [layer...], "gate": fraction held}}
//   "tracks"      [{"instrument", "notes", "at" (beats), "repeat", "volume", "pan", "transpose"}]
//   "babble"      [babble...]  formant speech
// A layer: "wave" (sine, square, saw, triangle, noise), "freq" Hz or "note" ("A4"), "ratio" (in an
// instrument), "detune" cents, "duty", "sweep" {"to" Hz | "note" | "ratio", "time", "curve": exp|linear},
// "vibrato"/"tremolo" {"rate", "depth"}, "env" {"attack", "decay", "sustain", "release"}, "volume",
// "pan", "start", "length" (held seconds; absent: the whole clip or the note), "lowpass", "highpass",
// "bandpass" (Hz, or {"cutoff", "to", "q"}), "seed".
// Notes: whitespace-separated tokens PITCH[/BEATS][@VELOCITY]; PITCH is a note ("C4"), a chord
// ("C4+E4+G4"), "x" (a hit at the instrument's own pitch) or "-" (a rest); BEATS carries over to the
// following tokens until changed; "|" is a bar line, ignored.
// A babble: "start", "syllables", "pitch" Hz, "spread", "rate" syllables/s, "vowels" (from "aeiouy@"),
// "formant" scale, "breath", "rise", "volume", "pan", "seed".
#include <stdexcept>
#include <string>

#include "tools/sfxgen/Synth.h"

namespace sfxgen {

// What is wrong and where inside the recipe ("tracks[1].notes: ...").
class RecipeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Parses recipe text; `name` becomes Recipe::name. Throws RecipeError on any mistake.
Recipe ParseRecipe(const std::string& text, const std::string& name);

}  // namespace sfxgen
