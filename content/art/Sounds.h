#pragma once
// The game's sounds, synthesised in code at start-up: no sound files, nothing downloaded. Each has
// a fixed recipe, so every run hears the same clips. Effects are mono and short; the music tracks
// are stereo loops.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace orb::content {

// One clip for each of the sound control's clip fields, named like them.
struct GameSounds {
  ClipRef scoreSound;          // "score": a rising three-note bell chime
  ClipRef clickSound;          // "click": a soft, short tick for buttons
  ClipRef glass;               // "glass": ice shattering, when a freeze ends
  ClipRef ice;                 // "ice": a frosty sweep with sparkles, when the meteor freezes
  ClipRef fire;                // "fire": a looping low roar of a burning meteor
  ClipRef hit;                 // "hit": a heavy, crunching thump, for death by fracture
  ClipRef coin;                // "coin": a two-note square-wave blip
  ClipRef menuMusic;           // "menu": a calm looping track for the main menu
  std::vector<ClipRef> music;  // "run1", "run2": the run's looping tracks

  std::vector<ClipRef> all() const;
};

// Names of the clips makeSound makes, effects first, then music.
const std::vector<std::string>& soundNames();
// A fresh clip by name; null for a name not in soundNames().
ClipRef makeSound(std::string_view name);
// Every clip (tens of milliseconds of work).
GameSounds makeGameSounds();
// Made on first use and kept for the rest of the program, so scene reloads reuse them.
const GameSounds& gameSounds();

}  // namespace orb::content
