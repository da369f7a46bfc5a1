#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Rng.h"

namespace orb {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi / 2.0f;
constexpr float kDecayTo1Percent = 4.6051702f;  // ln(100)
constexpr float kMinAttack = 0.0005f;           // shortest rise; a sharp tick, still no step
constexpr float kMinRelease = 0.002f;
constexpr float kFadeOutSeconds = 0.005f;
constexpr int kFilterUpdate = 16;  // samples between cutoff updates of a moving filter

// Band-limiting correction at a saw or square edge (polyBLEP): removes most of the aliasing that
// makes naive digital waves sound harsh.
float polyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

float oscillate(Wave wave, float phase, float inc, float duty) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(2.0f * kPi * phase);
    case Wave::Triangle:
      return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    case Wave::Saw:
      return 2.0f * phase - 1.0f - polyBlep(phase, inc);
    case Wave::Square: {
      float v = phase < duty ? 1.0f : -1.0f;
      v += polyBlep(phase, inc);
      float down = phase - duty;
      if (down < 0.0f) down += 1.0f;
      return v - polyBlep(down, inc);
    }
    case Wave::Noise:
      break;
  }
  return 0.0f;
}

// Topology-preserving state-variable filter (after A. Simper's formulation).
struct Svf {
  float ic1 = 0.0f, ic2 = 0.0f;
  float a1 = 1.0f, a2 = 0.0f, a3 = 0.0f, k = 1.414f;

  void tune(float cutoff, float q, int rate) {
    const float fc = std::clamp(cutoff, 10.0f, 0.45f * static_cast<float>(rate));
    const float g = std::tan(kPi * fc / static_cast<float>(rate));
    k = 1.0f / std::max(q, 0.1f);
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  float run(float v0, FilterType type) {
    const float v3 = v0 - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    switch (type) {
      case FilterType::LowPass:
        return v2;
      case FilterType::HighPass:
        return v0 - k * v1 - v2;
      case FilterType::BandPass:
        return v1;
      case FilterType::None:
        break;
    }
    return v0;
  }
};

// The envelope, stepped one sample at a time.
class EnvelopeRun {
 public:
  EnvelopeRun(const Envelope& e, float held, int rate)
      : attack_(std::max(e.attack, kMinAttack)),
        sustain_(std::clamp(e.sustain, 0.0f, 1.0f)),
        release_(std::max(e.release, kMinRelease)),
        held_(std::max(held, 0.0f)),
        decayStep_(std::exp(-kDecayTo1Percent / (std::max(e.decay, 1e-4f) * rate))) {}

  float at(float t) {
    if (t < held_) return heldLevel(t);
    if (!released_) {
      released_ = true;
      releaseFrom_ = last_;
    }
    const float r = (t - held_) / release_;
    return r >= 1.0f ? 0.0f : releaseFrom_ * std::cos(kHalfPi * r);
  }

 private:
  float heldLevel(float t) {
    if (t < attack_) {
      last_ = std::sin(kHalfPi * t / attack_);
    } else {
      last_ = sustain_ + (1.0f - sustain_) * fall_;
      fall_ *= decayStep_;
    }
    return last_;
  }

  float attack_, sustain_, release_, held_, decayStep_;
  float fall_ = 1.0f;
  float last_ = 0.0f;
  float releaseFrom_ = 0.0f;
  bool released_ = false;
};

// Renders one tone, sample by sample, into one or two channels.
class ToneRun {
 public:
  ToneRun(const Tone& t, int channels, int rate)
      : tone_(t),
        channels_(channels),
        rate_(rate),
        env_(t.envelope, t.duration, rate),
        rng_(t.seed) {
    const int n = tone_.wave == Wave::Noise ? 1 : std::clamp(t.unison, 1, 16);
    for (int u = 0; u < n; ++u) {
      const float spread = n == 1 ? 0.0f : 2.0f * static_cast<float>(u) / (n - 1) - 1.0f;
      Osc o;
      o.ratio = std::exp2(spread * t.detune * 0.5f / 1200.0f);
      o.phase = std::fmod(static_cast<float>(u) * 0.618034f, 1.0f);  // unison voices out of step
      const float pan = std::clamp(t.pan + t.width * spread, -1.0f, 1.0f);
      o.left = std::cos((pan + 1.0f) * kPi / 4.0f);
      o.right = std::sin((pan + 1.0f) * kPi / 4.0f);
      oscs_.push_back(o);
    }
    norm_ = 1.0f / std::sqrt(static_cast<float>(n));
    base_ = std::clamp(t.frequency, 1.0f, 0.49f * static_cast<float>(rate));
    sweepTime_ = t.sweepTime > 0.0f ? t.sweepTime : std::max(t.duration, 1e-4f);
    moving_ = t.sweep != 0.0f || t.vibratoDepth != 0.0f;
    filterMoving_ = t.filter.type != FilterType::None &&
                    (t.filter.cutoffEnd > 0.0f || t.filter.envelopeOctaves != 0.0f);
    tuneFilters(0.0f, 1.0f);
  }

  int frames() const {
    return static_cast<int>(std::ceil(std::max(tone_.length(), 0.0f) * rate_)) + 1;
  }

  // The next frame, in out[0] (mono) or out[0], out[1] (left, right).
  void next(int i, float out[2]) {
    const float t = static_cast<float>(i) / static_cast<float>(rate_);
    const float env = env_.at(t);
    if (filterMoving_ && i % kFilterUpdate == 0) tuneFilters(t, env);
    float inc = base_ / static_cast<float>(rate_);
    if (moving_) inc *= std::exp2(semitones(t) / 12.0f);
    float l = 0.0f, r = 0.0f;
    for (Osc& o : oscs_) {
      const float oi = std::min(inc * o.ratio, 0.49f);
      const float v = tone_.wave == Wave::Noise ? rng_.unit() * 2.0f - 1.0f
                                                : oscillate(tone_.wave, o.phase, oi, tone_.duty);
      o.phase += oi;
      if (o.phase >= 1.0f) o.phase -= 1.0f;
      if (channels_ == 1) {
        l += v;
      } else {
        l += v * o.left;
        r += v * o.right;
      }
    }
    const float gain = env * tone_.volume * norm_;
    out[0] = filter(0, l) * gain;
    if (channels_ == 2) out[1] = filter(1, r) * gain;
  }

 private:
  struct Osc {
    float phase = 0.0f, ratio = 1.0f, left = 0.7071f, right = 0.7071f;
  };

  float semitones(float t) const {
    float s = tone_.sweep * std::min(t / sweepTime_, 1.0f);
    if (tone_.vibratoDepth != 0.0f) {
      s += tone_.vibratoDepth * std::sin(2.0f * kPi * tone_.vibratoRate * t);
    }
    return s;
  }

  void tuneFilters(float t, float env) {
    const Filter& f = tone_.filter;
    if (f.type == FilterType::None) return;
    float fc = f.cutoff;
    if (f.cutoffEnd > 0.0f && f.cutoff > 0.0f) {
      const float held = std::max(tone_.duration, 1e-4f);
      fc *= std::pow(f.cutoffEnd / f.cutoff, std::min(t / held, 1.0f));
    }
    if (f.envelopeOctaves != 0.0f) fc *= std::exp2(f.envelopeOctaves * env);
    for (Svf& s : svf_)
      s.tune(fc, f.resonance, rate_);
  }

  float filter(int channel, float v) {
    if (tone_.filter.type == FilterType::None) return v;
    return svf_[channel].run(v, tone_.filter.type);
  }

  const Tone& tone_;
  int channels_;
  int rate_;
  EnvelopeRun env_;
  Rng rng_;
  std::vector<Osc> oscs_;
  Svf svf_[2];
  float norm_ = 1.0f;
  float base_ = 440.0f;
  float sweepTime_ = 1.0f;
  bool moving_ = false;
  bool filterMoving_ = false;
};
}  // namespace

float noteFrequency(float midiNote) {
  return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f);
}

SynthBuffer::SynthBuffer(float seconds, int channels, bool loop, int sampleRate)
    : channels_(channels), loop_(loop), rate_(sampleRate) {
  if (!(seconds > 0.0f) || seconds > 600.0f) {
    throw std::invalid_argument("synth buffer: length must be > 0 and at most 600 s");
  }
  if (channels != 1 && channels != 2) {
    throw std::invalid_argument("synth buffer: channels must be 1 or 2");
  }
  if (sampleRate < 8000 || sampleRate > 192000) {
    throw std::invalid_argument("synth buffer: sample rate must be 8000..192000 Hz");
  }
  frames_ = std::max(1, static_cast<int>(std::lround(seconds * static_cast<float>(rate_))));
  dry_.assign(static_cast<size_t>(frames_) * channels_, 0.0f);
}

void SynthBuffer::add(const Tone& tone, float at, float gain) {
  if (!std::isfinite(at) || !std::isfinite(gain) || gain == 0.0f) return;
  const float send = std::clamp(tone.echo, 0.0f, 1.0f);
  if (send > 0.0f && send_.empty()) send_.assign(dry_.size(), 0.0f);
  anySend_ = anySend_ || send > 0.0f;
  ToneRun run(tone, channels_, rate_);
  const long long start = std::llround(static_cast<double>(at) * rate_);
  const int n = run.frames();
  float v[2] = {0.0f, 0.0f};
  for (int i = 0; i < n; ++i) {
    run.next(i, v);
    long long f = start + i;
    if (loop_) {
      f %= frames_;
      if (f < 0) f += frames_;
    } else if (f < 0 || f >= frames_) {
      if (f >= frames_) break;
      continue;
    }
    const size_t k = static_cast<size_t>(f) * channels_;
    for (int c = 0; c < channels_; ++c) {
      dry_[k + c] += v[c] * gain;
      if (send > 0.0f) send_[k + c] += v[c] * gain * send;
    }
  }
}

void SynthBuffer::addEcho(std::vector<float>& out) const {
  const int d = std::max(1, static_cast<int>(std::lround(echo_.time * rate_)));
  const float fb = std::clamp(echo_.feedback, 0.0f, 0.95f);
  const float damp =
      echo_.damping > 0.0f ? 1.0f - std::exp(-2.0f * kPi * echo_.damping / rate_) : 1.0f;
  // A loop is run through until the repeats of its end have come round to its start and died
  // down (to -60 dB), so the clip's first seconds carry the echoes of its last.
  int passes = 1;
  if (loop_ && fb > 0.0f) {
    const float settle = echo_.time * std::log(0.001f) / std::log(fb);
    passes = 1 + std::min(4, static_cast<int>(std::ceil(settle / seconds())));
  }
  std::vector<float> line(static_cast<size_t>(d) * 2, 0.0f);
  float lp[2] = {0.0f, 0.0f};
  int pos = 0;
  for (int pass = 0; pass < passes; ++pass) {
    const bool last = pass == passes - 1;
    for (int f = 0; f < frames_; ++f) {
      const size_t k = static_cast<size_t>(f) * channels_;
      const size_t p = static_cast<size_t>(pos) * 2;
      const float y0 = line[p], y1 = line[p + 1];
      lp[0] += damp * (y0 - lp[0]);
      lp[1] += damp * (y1 - lp[1]);
      if (channels_ == 1) {
        line[p] = send_[k] + fb * lp[0];
        if (last) out[k] += echo_.level * y0;
      } else {
        // Ping-pong: the input enters on the left, each repeat crosses to the other side.
        line[p] = 0.5f * (send_[k] + send_[k + 1]) + fb * lp[1];
        line[p + 1] = fb * lp[0];
        if (last) {
          out[k] += echo_.level * y0;
          out[k + 1] += echo_.level * y1;
        }
      }
      if (++pos == d) pos = 0;
    }
  }
}

ClipRef SynthBuffer::finish(std::string name, float peak) const {
  std::vector<float> out = dry_;
  if (anySend_ && echo_.level > 0.0f) addEcho(out);
  float top = 0.0f;
  for (float s : out)
    top = std::max(top, std::fabs(s));
  const float target = std::clamp(peak, 0.0f, 1.0f);
  const float scale = top > 0.0f ? target / top : 0.0f;
  for (float& s : out)
    s = std::clamp(s * scale, -1.0f, 1.0f);
  if (!loop_) {
    const int fade = std::min(frames_, static_cast<int>(kFadeOutSeconds * rate_));
    for (int i = 0; i < fade; ++i) {
      const float g = static_cast<float>(i) / static_cast<float>(fade);
      const size_t k = static_cast<size_t>(frames_ - 1 - i) * channels_;
      for (int c = 0; c < channels_; ++c)
        out[k + c] *= g;
    }
  }
  return std::make_shared<const AudioClip>(std::move(name), rate_, channels_, std::move(out));
}

}  // namespace orb
