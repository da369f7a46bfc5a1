#pragma once
// The game's sounds, synthesised from the recipes in SoundRecipes.cpp: no sound files, nothing
// downloaded. Each recipe is fixed, so every run hears the same clips. Effects are mono and short;
// the music tracks are stereo loops.
//
// Making every clip takes tens of milliseconds. Each is made once, when first asked for or on the
// worker thread prepareSounds() starts, and kept in the user's cache folder (Paths::cacheDir()), so
// later launches read it back instead of making it.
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

// Names of the clips, in the recipes' order: effects first, then music.
const std::vector<std::string>& soundNames();
// A freshly synthesised clip by name (the cache is not used); null for a name not in soundNames().
ClipRef makeSound(std::string_view name);
// Every clip, freshly synthesised.
GameSounds makeGameSounds();

// Starts making every clip not yet made on a worker thread; later calls do nothing. The program
// calls it at start-up when it may play sound; without it clips are made when first asked for. A
// web build without threads makes them all here, before it returns, and keeps them in memory only.
void prepareSounds();
// The kept clip by name, made (or read from the cache) now if the worker has not got to it, and
// waited for if the worker is making it; null for an unknown name.
ClipRef sound(std::string_view name);
// The kept clip when it is already made; null while it is not (and for an unknown name), and the
// worker then makes it next.
ClipRef soundIfReady(std::string_view name);
// Every kept clip (waits for all of them). Scene reloads reuse them.
const GameSounds& gameSounds();
// Stand-ins of every clip with the same names and lengths but no samples, made at once and kept:
// for an output that plays nothing (it only times its voices, so the game runs as with the
// clips) without making or reading tens of megabytes of sound.
const GameSounds& silentGameSounds();

}  // namespace orb::content
