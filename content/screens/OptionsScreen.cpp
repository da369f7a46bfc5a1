/*
 * Builds the options panel: two sound buttons, three stepped sliders, two check rows and the
 * guarded data reset. Values are not kept in the panel. Each slider reads and writes through a
 * pair of functions, backed by the sound control or the stored preferences, and redraws itself
 * from what it reads back. The check rows take their state once, while building, and store each
 * change through a callback. Pictures and buttons for sound are handed to the sound control.
 */
#include "content/screens/OptionsScreen.h"

#include <functional>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/art/Icons.h"
#include "engine/frame/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/FullScreenFollow.h"
#include "game/GeneralGameControl.h"
#include "game/PlayerPreferences.h"
#include "game/SoundControl.h"
#include "player/CameraFollow.h"

namespace orb::content {

using namespace palette;

namespace {

// The fill's width and the knob's position are both computed from this, so the track has to keep
// the same width as the constant.
constexpr float kTrackWidth = 460.0f;

struct SliderSpec {
  const char* name;  // object name prefix: <name>Down, <name>Up, <name>Value
  const char* caption;
  float min, max, step;
  std::function<float()> get;
  std::function<void(float)> set;
};

// A caption over [-] track [+] value; the buttons move the value one step and store it.
void slider(Scene& s, GameObject& body, const ScreenContext& ctx, float y, SliderSpec spec) {
  // `spec` arrives by value and is copied into the lambdas below, because they go on running after
  // this function has returned.
  GameObject& row = rect(s, body, spec.name, kTopCentre, {0, y}, {820, 150});
  GameObject& caption = rect(s, row, "Caption", {0, 1}, {0, 0}, {600, 56});
  label(s, caption, "Text", spec.caption, 42, kMuted, TextAnchor::MiddleLeft, FontStyle::Normal);
  GameObject& value =
      rect(s, row, (std::string(spec.name) + "Value").c_str(), {1, 1}, {0, 0}, {200, 56});
  Ref<Text> valueText(label(s, value, "Text", "", 42, kInk, TextAnchor::MiddleRight));

  GameObject& track = rect(s, row, "Track", {0.5f, 0}, {0, 24}, {kTrackWidth, 26});
  track.add<Image>(kWell, 13.0f).raycastTarget = false;
  GameObject& filled = rect(s, track, "Fill", {0, 0.5f}, {0, 0}, {kTrackWidth, 26});
  filled.add<Image>(kAccent, 13.0f).raycastTarget = false;
  GameObject& knob = rect(s, track, "Knob", {0, 0.5f}, {0, 0}, {54, 54});
  knob.add<Image>(kInk, 27.0f).raycastTarget = false;
  // The knob is placed by its centre, so at the lowest value it sits on the track's left end and
  // at the highest on the right end, half of it reaching past the track.
  knob.get<RectTransform>()->pivot = {0.5f, 0.5f};

  // Redraws fill, knob and text from the current value. It holds Refs and checks each one, so a
  // part that is gone is skipped.
  auto show = [valueText, fillRef = Ref<RectTransform>(filled.get<RectTransform>()),
               knobRef = Ref<RectTransform>(knob.get<RectTransform>()), spec] {
    const float v = spec.get();
    // The position is the share of the range, while the text shows the value itself. Sensitivity
    // 1.0 in 0.5 to 2.0 gives t = 0.5 / 1.5 = 0.33, a knob at about 153 of 460 and the text
    // "100%". The clamp keeps the knob on the track if a stored value lies outside the range.
    const float t = std::clamp((v - spec.min) / (spec.max - spec.min), 0.0f, 1.0f);
    // Never narrower than the track is tall: at t = 0.05 the width would be 23, and 26 is used, so
    // that the rounded ends keep their shape.
    if (RectTransform* f = fillRef.get()) f->sizeDelta.x = std::max(26.0f, t * kTrackWidth);
    if (RectTransform* k = knobRef.get()) k->setAnchoredPosition({t * kTrackWidth, 0});
    if (Text* text = valueText.get()) {
      // Rounded, not cut off: steps of 0.1 are not exact in a float, and a value just under 0.7
      // would otherwise show as 69%.
      text->text = std::to_string(static_cast<int>(std::lround(v * 100.0f))) + "%";
    }
  };
  show();
  // Starts from a fresh read, so a value changed elsewhere is respected, and clamps before
  // storing: 0.95 plus 0.1 becomes 1.0, not 1.05. The following show reads the value back and so
  // displays what was really stored.
  auto stepBy = [spec, show](float sign) {
    const float v = spec.get() + sign * spec.step;
    spec.set(std::clamp(v, spec.min, spec.max));
    show();
  };
  Button& down = button(s, row, (std::string(spec.name) + "Down").c_str(), "\u2212", {0, 0}, {0, 0},
                        {110, 92}, ButtonStyle::Quiet, 64);
  onPress(down, ctx, [stepBy] { stepBy(-1.0f); });
  Button& up = button(s, row, (std::string(spec.name) + "Up").c_str(), "+", {1, 0}, {0, 0},
                      {110, 92}, ButtonStyle::Quiet, 64);
  onPress(up, ctx, [stepBy] { stepBy(1.0f); });
}

// A round slot holding one of the sound control's picture buttons, with its caption below.
Button& soundToggle(Scene& s, GameObject& body, const char* name, const char* caption, float x,
                    const Sprite& picture) {
  GameObject& slot =
      rect(s, body, (std::string(name) + "Slot").c_str(), kTopCentre, {x, -190}, {200, 200});
  // The round slot is decoration and takes no touches; the Button sits on the icon, which has the
  // same size.
  slot.add<Image>(kSlate, 100.0f).raycastTarget = false;
  GameObject& icon = rect(s, slot, name, kCentre, {0, 0}, {200, 200});
  Image& image = icon.add<Image>(kInk);
  image.sprite = picture;
  GameObject& text = rect(s, slot, "Caption", kTopCentre, {0, -210}, {360, 56});
  label(s, text, "Text", caption, 40, kMuted, TextAnchor::MiddleCenter, FontStyle::Normal);
  return icon.add<Button>();
}

// A row with a caption and a check box, stored through `set` when the player changes it.
Toggle& checkRow(Scene& s, GameObject& body, const ScreenContext& ctx, float y, const char* name,
                 const char* caption, bool on, std::function<void(bool)> set) {
  GameObject& row = rect(s, body, name, kTopCentre, {0, y}, {820, 110});
  // Unlike the decorative pictures, this one stays a touch target, so the player can press along
  // the whole row and not just on the small box.
  row.add<Image>(kWell, 30.0f);
  GameObject& text = rect(s, row, "Caption", {0, 0.5f}, {36, 0}, {620, 110});
  label(s, text, "Text", caption, 44, kInk, TextAnchor::MiddleLeft, FontStyle::Normal);
  GameObject& box = rect(s, row, "Box", {1, 0.5f}, {-24, 0}, {80, 80});
  box.add<Image>(kSlate, 20.0f);
  GameObject& mark = rect(s, box, "Checkmark", kCentre, {0, 0}, {56, 56});
  mark.add<Image>(kGreen, 12.0f);
  Toggle& toggle = row.add<Toggle>();
  // Set before the listener is added, so giving the row its stored state neither plays a click nor
  // writes the setting again.
  toggle.setIsOn(on, false);
  // The click is played from here, ahead of `set`. Without a sound control the click is lost but
  // the value is still stored.
  toggle.onValueChanged.addListener([sound = ctx.sound, set = std::move(set)](bool value) {
    if (SoundControl* sc = sound.get()) sc->PlayClickSound();
    set(value);
  });
  return toggle;
}

// The confirmation over the panel: nothing is erased until the player says so a second time.
GameObject& resetConfirm(Scene& s, GameObject& body, const ScreenContext& ctx) {
  GameObject& layer = fill(s, body, "ResetConfirm");
  // A translucent layer over the whole panel body; it is left a touch target so that the controls
  // beneath are covered while the question stands.
  layer.add<Image>(Color{0.0f, 0.0f, 0.03f, 0.78f}, 54.0f);
  GameObject& box = panel(s, layer, "Dialog", kCentre, {0, 0}, {800, 560});
  GameObject& title = rect(s, box, "Title", kTopCentre, {0, -50}, {700, 80});
  label(s, title, "Text", "Reset all data?", 60, kInk);
  GameObject& text = rect(s, box, "Message", kTopCentre, {0, -150}, {700, 170});
  label(s, text, "Text",
        "Your best score and coins go back to 0 and the tutorial shows again. "
        "Characters you own stay yours.",
        40, kMuted, TextAnchor::MiddleCenter, FontStyle::Normal);
  const Ref<GameObject> self(layer);
  Button& keep = button(s, box, "ResetConfirmNo", "KEEP", kBottomCentre, {-180, 50}, {320, 130},
                        ButtonStyle::Quiet, 54);
  onPress(keep, ctx, [self] { self->setActive(false); });
  Button& erase = button(s, box, "ResetConfirmYes", "RESET", kBottomCentre, {180, 50}, {320, 130},
                         ButtonStyle::Danger, 54);
  // The controller does the erasing; the dialog then closes itself. KEEP above closes it without
  // calling the controller.
  onPress(erase, ctx, [self, c = ctx.ctrl] {
    c->BorrarDatos();
    self->setActive(false);
  });
  layer.setActive(false);
  return layer;
}

}  // namespace

GameObject& buildOptionsPanel(Scene& s, GameObject& menu, const ScreenContext& ctx) {
  const auto [root, body, close] =
      menuPanel(s, menu, "OptionsPanel", {940, 1640}, "OPTIONS", "OptionsClose");
  // The same call as the menu's OPTIONS button, so opening and closing both go through the
  // controller, unlike the credits panel, which hides itself.
  onPress(close, ctx, [c = ctx.ctrl] { c->ShowOptions(); });

  const Icons& pictures = icons();
  SoundControl* sound = ctx.sound.get();
  Button& sfx = soundToggle(s, body, "SfxButton", "Sound effects", -190, pictures.soundOn);
  Button& music = soundToggle(s, body, "MusicButton", "Music", 190, pictures.musicOn);
  // The sound control gets the two buttons and both pictures for each, muted and unmuted. If there
  // is none, the buttons keep the "on" pictures they were built with.
  if (sound) {
    sound->sfxButton = sfx;
    sound->SFXMuted = pictures.soundOff;
    sound->SFXUnmuted = pictures.soundOn;
    sound->musicButton = music;
    sound->MusicMuted = pictures.musicOff;
    sound->MusicUnmuted = pictures.musicOn;
  }
  onPress(sfx, ctx, [sc = ctx.sound] { sc->ChangeSoundEffectsState(); });
  onPress(music, ctx, [sc = ctx.sound] { sc->ChangeMusicState(); });

  const Ref<SoundControl> sc = ctx.sound;
  // Without a sound control the getter answers 1.0, so the slider reads 100% and its steps change
  // nothing. The effects slider below works the same way.
  slider(s, body, ctx, -520,
         {"MusicVolume", "Music volume", 0.0f, 1.0f, 0.1f,
          [sc] { return sc ? sc->MusicVolume() : 1.0f; },
          [sc](float v) {
            if (sc) sc->SetMusicVolume(v);
          }});
  slider(s, body, ctx, -700,
         {"EffectsVolume", "Effects volume", 0.0f, 1.0f, 0.1f,
          [sc] { return sc ? sc->EffectsVolume() : 1.0f; },
          [sc](float v) {
            if (sc) sc->SetEffectsVolume(v);
          }});
  // This one goes straight to the stored preferences and needs no sound control. Its range of 0.5
  // to 2.0 shows as 50% to 200%, in 15 steps of 0.1.
  slider(s, body, ctx, -880,
         {"Sensitivity", "Steering sensitivity", 0.5f, 2.0f, 0.1f,
          [] { return PlayerPreferences::steeringSensitivity(); },
          [](float v) { PlayerPreferences::setSteeringSensitivity(v); }});
  Toggle& fullScreen = checkRow(s, body, ctx, -1080, "FullScreenToggle", "Full screen",
                                PlayerPreferences::fullScreen(), [](bool on) {
                                  // Two separate effects: the first call records the choice, the
                                  // second asks the running engine to switch now.
                                  PlayerPreferences::setFullScreen(on);
                                  Engine::current().input.requestFullScreen(on);
                                });
  // F11 works in a run too, while the panel is gone with the menu: the game controller's object
  // stays active throughout.
  if (GeneralGameControl* c = ctx.ctrl.get())
    c->gameObject().add<FullScreenFollow>().toggle = fullScreen;
  checkRow(s, body, ctx, -1220, "CameraTurnToggle", "View turns with the meteor",
           PlayerPreferences::cameraTurns(), [c = ctx.ctrl](bool on) {
             // The choice is stored first, then applied to the camera in use so that it shows
             // without a reload. If the controller, its camera or the follow component is absent,
             // just the stored setting changes.
             PlayerPreferences::setCameraTurns(on);
             const Camera* eye = c ? c->gameCamera.get() : nullptr;
             if (CameraFollow* follow = eye ? eye->gameObject().get<CameraFollow>() : nullptr)
               follow->turnWithHeading = on;
           });

  Button& reset = button(s, body, "ResetDataButton", "RESET DATA", kBottomCentre, {0, 60},
                         {560, 130}, ButtonStyle::Danger, 54);
  // Built last, so the dialog draws over everything else of the panel.
  GameObject& confirm = resetConfirm(s, body, ctx);
  // The red button erases nothing itself; it opens the dialog, whose RESET does the work.
  onPress(reset, ctx, [c = Ref<GameObject>(confirm)] { c->setActive(true); });
  // Hidden last, once the sliders have drawn their first state and the dialog is in place;
  // ShowOptions brings the panel up.
  root.setActive(false);
  return root;
}

}  // namespace orb::content
