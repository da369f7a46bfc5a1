#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>  // mixing of the voices on SDL's audio device
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace orb {

namespace {
constexpr int kRate = 44100;
constexpr int kBufferFrames = 512;  // about 12 ms: low latency for effects
constexpr int kStopFadeMs = 30;     // a stop fades this long instead of cutting (no click)
constexpr int kPruneEvery = 120;    // frames between sweeps of clips no longer in use
bool gOpen = false;

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its own lines on stderr when it finds no card, before SDL hands us the reason we
// log ourselves. SDL loads libasound at run time, so its message handler is set the same way: the
// library stays loaded for SDL, and a system without it is left as it is.
void quietAlsa() {
  static const bool done = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return false;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    return set && set(&ignoreAlsaMessage) == 0;
  }();
  (void)done;
}
#else
void quietAlsa() {}
#endif

// A clip in the card's format: 16-bit stereo at the card's rate.
struct Converted {
  std::weak_ptr<const AudioClip> clip;
  std::vector<Sint16> pcm;
  Mix_Chunk* chunk = nullptr;
  Converted() = default;
  Converted(const Converted&) = delete;
  Converted& operator=(const Converted&) = delete;
  ~Converted() {
    if (chunk) Mix_FreeChunk(chunk);  // halts any channel still playing it
  }
};

Sint16 toPcm(float s) {
  return static_cast<Sint16>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
}

// Linear resampling for the rare clip not made at the card's rate; mono is copied to both sides.
std::vector<Sint16> convert(const AudioClip& clip, int rate) {
  const std::vector<float>& in = clip.samples();
  const size_t frames = clip.frames();
  const int ch = clip.channels();
  const size_t outFrames = clip.sampleRate() == rate
                               ? frames
                               : static_cast<size_t>(std::llround(static_cast<double>(frames) *
                                                                  rate / clip.sampleRate()));
  std::vector<Sint16> out(outFrames * 2);
  const double step = static_cast<double>(clip.sampleRate()) / rate;
  for (size_t j = 0; j < outFrames; ++j) {
    const double pos = static_cast<double>(j) * step;
    const size_t i0 = std::min(static_cast<size_t>(pos), frames - 1);
    const size_t i1 = std::min(i0 + 1, frames - 1);
    const float f = static_cast<float>(pos - static_cast<double>(i0));
    for (int c = 0; c < 2; ++c) {
      const size_t k = static_cast<size_t>(std::min(c, ch - 1));
      const float a = in[i0 * ch + k], b = in[i1 * ch + k];
      out[j * 2 + static_cast<size_t>(c)] = toPcm(a + (b - a) * f);
    }
  }
  return out;
}

int toVolume(float gain) {
  return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

struct SdlAudioDevice::Impl {
  struct Voice {
    int channel;
    ClipRef clip;
  };
  int rate = kRate;
  std::unordered_map<const AudioClip*, std::shared_ptr<Converted>> converted;
  std::unordered_map<VoiceId, Voice> voices;
  // Per mixer channel: the voice it plays (0 once stopped) and the converted clip it may still be
  // reading (kept until the channel is silent, fade-outs included).
  std::vector<VoiceId> owner;
  std::vector<std::shared_ptr<Converted>> reading;
  VoiceId next = 1;
  int updates = 0;
  bool paused = false;
  bool reportedFull = false;

  std::shared_ptr<Converted> convertedFor(const ClipRef& clip);
  int freeChannel();
  void channelEnded(int c);
};

std::shared_ptr<Converted> SdlAudioDevice::Impl::convertedFor(const ClipRef& clip) {
  auto it = converted.find(clip.get());
  // The same address with an expired clip is a new clip where a freed one was.
  if (it != converted.end() && it->second->clip.lock() == clip) return it->second;
  auto c = std::make_shared<Converted>();
  c->clip = clip;
  c->pcm = convert(*clip, rate);
  c->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c->pcm.data()),
                               static_cast<Uint32>(c->pcm.size() * sizeof(Sint16)));
  if (!c->chunk) {
    Log::line(std::string("audio: clip ") + clip->name() + " not playable: " + Mix_GetError());
    return nullptr;
  }
  converted[clip.get()] = c;
  return c;
}

void SdlAudioDevice::Impl::channelEnded(int c) {
  const auto i = static_cast<size_t>(c);
  if (owner[i]) voices.erase(owner[i]);
  owner[i] = 0;
  reading[i].reset();
}

int SdlAudioDevice::Impl::freeChannel() {
  const int n = static_cast<int>(owner.size());
  for (int c = 0; c < n; ++c) {
    if (Mix_Playing(c)) continue;
    channelEnded(c);
    return c;
  }
  if (n >= kMaxChannels) return -1;
  const int grown = std::min(n * 2, kMaxChannels);
  Mix_AllocateChannels(grown);  // growing leaves the playing channels alone
  owner.resize(static_cast<size_t>(grown), 0);
  reading.resize(static_cast<size_t>(grown));
  return n;
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(std::string& error) {
  if (gOpen) {
    error = "the sound device is already open";
    return nullptr;
  }
  quietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // No changes allowed: SDL converts to the card for us, so our chunks are always this format.
  if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  int channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&impl->rate, &format, &channels);
  Mix_AllocateChannels(kFirstChannels);
  impl->owner.assign(kFirstChannels, 0);
  impl->reading.resize(kFirstChannels);
  gOpen = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::line(std::string("audio: sound through ") + (driver ? driver : "?") + " at " +
            std::to_string(impl->rate) + " Hz");
  return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(std::move(impl)));
}

SdlAudioDevice::SdlAudioDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlAudioDevice::~SdlAudioDevice() {
  Mix_HaltChannel(-1);
  impl_.reset();  // frees the chunks while the mixer is still open
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  gOpen = false;
}

VoiceId SdlAudioDevice::start(ClipRef clip, float gain, bool loop) {
  if (!clip || clip->frames() == 0 || clip->samples().empty()) return 0;  // nothing to mix
  std::shared_ptr<Converted> conv = impl_->convertedFor(clip);
  if (!conv) return 0;
  const int c = impl_->freeChannel();
  if (c < 0) {
    if (!impl_->reportedFull) Log::line("audio: every mixer channel is busy; sounds dropped");
    impl_->reportedFull = true;
    return 0;
  }
  Mix_Volume(c, toVolume(gain));  // before it starts, so the first buffer is at the right level
  if (Mix_PlayChannel(c, conv->chunk, loop ? -1 : 0) < 0) {
    Log::line(std::string("audio: ") + clip->name() + " not played: " + Mix_GetError());
    return 0;
  }
  if (impl_->paused) Mix_Pause(c);  // starts where it is, once the app comes back
  const VoiceId id = impl_->next++;
  impl_->owner[static_cast<size_t>(c)] = id;
  impl_->reading[static_cast<size_t>(c)] = std::move(conv);
  impl_->voices.emplace(id, Impl::Voice{c, std::move(clip)});
  impl_->reportedFull = false;
  return id;
}

void SdlAudioDevice::stop(VoiceId voice) {
  auto it = impl_->voices.find(voice);
  if (it == impl_->voices.end()) return;
  const int c = it->second.channel;
  if (impl_->owner[static_cast<size_t>(c)] == voice) {
    if (Mix_FadeOutChannel(c, kStopFadeMs) == 0) Mix_HaltChannel(c);
    impl_->owner[static_cast<size_t>(c)] = 0;  // `reading` stays until the fade is over
  }
  impl_->voices.erase(it);
}

void SdlAudioDevice::setGain(VoiceId voice, float gain) {
  auto it = impl_->voices.find(voice);
  if (it == impl_->voices.end()) return;
  const int c = it->second.channel;
  if (impl_->owner[static_cast<size_t>(c)] == voice) Mix_Volume(c, toVolume(gain));
}

bool SdlAudioDevice::isPlaying(VoiceId voice) const {
  auto it = impl_->voices.find(voice);
  if (it == impl_->voices.end()) return false;
  const int c = it->second.channel;
  return impl_->owner[static_cast<size_t>(c)] == voice && Mix_Playing(c) != 0;
}

void SdlAudioDevice::update(float /*realSeconds*/) {
  for (size_t c = 0; c < impl_->owner.size(); ++c) {
    if ((impl_->owner[c] || impl_->reading[c]) && !Mix_Playing(static_cast<int>(c))) {
      impl_->channelEnded(static_cast<int>(c));
    }
  }
  if (++impl_->updates % kPruneEvery != 0) return;
  // Converted clips whose clip is gone; a channel still fading one out keeps it alive.
  std::erase_if(impl_->converted, [](const auto& kv) { return kv.second->clip.expired(); });
}

void SdlAudioDevice::setPaused(bool paused) {
  if (paused == impl_->paused) return;
  impl_->paused = paused;
  if (paused) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

int SdlAudioDevice::sampleRate() const {
  return impl_->rate;
}

size_t SdlAudioDevice::clipsHeld() const {
  return impl_->converted.size();
}

}  // namespace orb
