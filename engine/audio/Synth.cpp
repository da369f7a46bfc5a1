#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

// Band-limiting correction at a saw or square edge (polyBLEP): removes most of the aliasing that
// makes naive digital waves sound harsh.
float polyBlep(float t, float dt) {
  const float a = t / dt, b = (t - 1.0f) / dt;  // both worked out, one kept: no branch
  const float rise = a + a - a * a - 1.0f, fall = b * b + b + b + 1.0f;
  return t < dt ? rise : (t > 1.0f - dt ? fall : 0.0f);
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
        return k * v1;  // unity gain at the centre, whatever the resonance
      case FilterType::None:
        break;
    }
    return v0;
  }
};

// The envelope, a block of samples at a time. Stages by sample: attack, then decay towards the
// sustain level until the note is let go, then release, then silence. The attack's quarter sine
// and the release's quarter cosine are stepped as rotations (a two-term recurrence, in double
// precision), as exact as a sine per sample and far cheaper.
class EnvelopeRun {
 public:
  EnvelopeRun(const Envelope& e, float held, int rate)
      : attackEnd_(samples(std::max(e.attack, kMinAttack), rate)),
        heldEnd_(static_cast<long>(std::lround(std::max(held, 0.0f) * rate))),
        releaseLength_(samples(std::max(e.release, kMinRelease), rate)),
        sustain_(std::clamp(e.sustain, 0.0f, 1.0f)),
        decayStep_(std::exp(-kDecayTo1Percent / (std::max(e.decay, 1e-4f) * rate))) {
    startRotation(attackEnd_, 0.0, -std::sin(kHalfPi / static_cast<double>(attackEnd_)));
  }

  void fill(float* __restrict out, int m) {
    int i = 0;
    while (i < m) {
      if (n_ < heldEnd_ && n_ < attackEnd_) {
        const int k = span(m - i, std::min(attackEnd_, heldEnd_));
        rotate(out + i, k, 1.0f);
        i += k;
      } else if (n_ < heldEnd_) {
        const int k = span(m - i, heldEnd_);
        float fall = fall_;
        for (int j = 0; j < k; ++j, fall *= decayStep_)
          out[i + j] = sustain_ + (1.0f - sustain_) * fall;
        fall_ = fall;
        last_ = out[i + k - 1];
        n_ += k;
        i += k;
      } else if (n_ < heldEnd_ + releaseLength_) {
        if (!released_) {
          released_ = true;
          releaseFrom_ = last_;
          startRotation(releaseLength_, 1.0,
                        std::cos(kHalfPi / static_cast<double>(releaseLength_)));
        }
        const int k = span(m - i, heldEnd_ + releaseLength_);
        rotate(out + i, k, releaseFrom_);
        i += k;
      } else {
        std::fill(out + i, out + m, 0.0f);
        n_ += m - i;
        i = m;
      }
    }
  }

 private:
  static long samples(float seconds, int rate) {
    return std::max(1L, static_cast<long>(std::lround(seconds * static_cast<float>(rate))));
  }
  // Samples of this block left before the stage ending at sample `end`.
  int span(int left, long end) const { return static_cast<int>(std::min<long>(left, end - n_)); }
  // A quarter turn over `length` samples, from `now` (with `before` one step back).
  void startRotation(long length, double now, double before) {
    k_ = 2.0 * std::cos(kHalfPi / static_cast<double>(length));
    cur_ = now;
    prev_ = before;
  }
  void rotate(float* __restrict out, int k, float scale) {
    double cur = cur_, prev = prev_;
    for (int j = 0; j < k; ++j) {
      out[j] = scale * static_cast<float>(cur);
      const double next = k_ * cur - prev;
      prev = cur;
      cur = next;
    }
    cur_ = cur;
    prev_ = prev;
    last_ = out[k - 1];
    n_ += k;
  }

  long attackEnd_, heldEnd_, releaseLength_;
  float sustain_, decayStep_;
  long n_ = 0;
  double k_ = 0.0, cur_ = 0.0, prev_ = 0.0;
  float fall_ = 1.0f;
  float last_ = 0.0f;
  float releaseFrom_ = 0.0f;
  bool released_ = false;
};

// Renders one tone into one or two channels, in blocks: the envelope, the pitch, each oscillator,
// the filter and the gain each run as a short tight loop over the block.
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

  // Every frame of the tone, interleaved, into `out` (resized; its memory is reused).
  void render(std::vector<float>& out) {
    const int n = frames();
    out.resize(static_cast<size_t>(n) * channels_);
    for (int b = 0; b < n; b += kBlock)
      block(b, std::min(kBlock, n - b), out);
  }

 private:
  // Also how often a moving filter is retuned: every 0.7 ms at 44.1 kHz, finer than a sweep's
  // steps can be heard.
  static constexpr int kBlock = 32;
  struct Osc {
    float phase = 0.0f, ratio = 1.0f, left = 0.7071f, right = 0.7071f;
  };

  void block(int first, int m, std::vector<float>& out) {
    const float dt = 1.0f / static_cast<float>(rate_);
    float* __restrict level = env;
    env_.fill(level, m);
    if (filterMoving_) tuneFilters(static_cast<float>(first) * dt, env[0]);
    pitchIncrements(first, m, dt);
    float* __restrict l = mix[0];
    float* __restrict r = mix[1];
    const float* __restrict w = wave;
    for (size_t u = 0; u < oscs_.size(); ++u) {
      Osc& o = oscs_[u];
      oscillate(o, m);
      const float gl = o.left, gr = o.right;
      if (channels_ == 1) {
        for (int i = 0; i < m; ++i)
          l[i] = (u ? l[i] : 0.0f) + w[i];
      } else {
        for (int i = 0; i < m; ++i) {
          l[i] = (u ? l[i] : 0.0f) + w[i] * gl;
          r[i] = (u ? r[i] : 0.0f) + w[i] * gr;
        }
      }
    }
    if (tone_.filter.type != FilterType::None) filterBlock(m);
    const float gain = tone_.volume * norm_;
    for (int c = 0; c < channels_; ++c) {
      const float* __restrict x = mix[c];
      float* __restrict dst = out.data() + static_cast<size_t>(first) * channels_ + c;
      for (int i = 0; i < m; ++i)
        dst[static_cast<size_t>(i) * channels_] = x[i] * level[i] * gain;
    }
  }

  // Phase steps per sample for the block. A glide or vibrato is exact at the block's ends and
  // exponential in between.
  void pitchIncrements(int first, int m, float dt) {
    const float inc0 = base_ * dt;
    if (!moving_) {
      std::fill(inc, inc + m, inc0);
      return;
    }
    const float t0 = static_cast<float>(first) * dt, t1 = static_cast<float>(first + m) * dt;
    float v = inc0 * std::exp2(semitones(t0) / 12.0f);
    const float step = std::exp2((semitones(t1) - semitones(t0)) / 12.0f / static_cast<float>(m));
    for (int i = 0; i < m; ++i, v *= step)
      inc[i] = v;
  }

  // The loops work on local copies through unaliased pointers: written through a member array,
  // every store could change the tone's fields, and the compiler would reload them each sample.
  // A steady pitch takes its phases in closed form, so the wave loops have no chain from one
  // sample to the next and run several samples at a time.
  void oscillate(Osc& o, int m) {
    float* __restrict w = wave;
    if (tone_.wave == Wave::Noise) {
      Rng rng = rng_;
      for (int i = 0; i < m; ++i)
        w[i] = rng.unit() * 2.0f - 1.0f;
      rng_ = rng;
      return;
    }
    float* __restrict ph = phase;
    float* __restrict st = step;
    const float ratio = o.ratio;
    if (!moving_) {
      const float d = std::min(inc[0] * ratio, 0.49f), p0 = o.phase;
      for (int i = 0; i < m; ++i) {
        const float q = p0 + static_cast<float>(i) * d;
        ph[i] = q - static_cast<float>(static_cast<int>(q));
        st[i] = d;
      }
      const float end = p0 + static_cast<float>(m) * d;
      o.phase = end - static_cast<float>(static_cast<int>(end));
    } else {
      const float* __restrict in = inc;
      float p = o.phase;
      for (int i = 0; i < m; ++i) {
        ph[i] = p;
        st[i] = std::min(in[i] * ratio, 0.49f);
        p += st[i];
        p -= p >= 1.0f ? 1.0f : 0.0f;
      }
      o.phase = p;
    }
    shape(ph, st, w, m);
  }

  void shape(const float* __restrict ph, const float* __restrict st, float* __restrict w,
             int m) const {
    switch (tone_.wave) {
      case Wave::Sine:
        for (int i = 0; i < m; ++i)
          w[i] = std::sin(2.0f * kPi * ph[i]);
        break;
      case Wave::Triangle:
        for (int i = 0; i < m; ++i)
          w[i] = 4.0f * std::fabs(ph[i] - 0.5f) - 1.0f;
        break;
      case Wave::Saw:
        for (int i = 0; i < m; ++i)
          w[i] = 2.0f * ph[i] - 1.0f - polyBlep(ph[i], st[i]);
        break;
      case Wave::Square: {
        const float duty = tone_.duty;
        for (int i = 0; i < m; ++i) {
          float down = ph[i] - duty;
          down += down < 0.0f ? 1.0f : 0.0f;
          w[i] = (ph[i] < duty ? 1.0f : -1.0f) + polyBlep(ph[i], st[i]) - polyBlep(down, st[i]);
        }
        break;
      }
      case Wave::Noise:
        break;
    }
  }

  // Both channels in one loop: each filter is a chain of dependent steps, two chains side by
  // side run in about the time of one.
  void filterBlock(int m) {
    const FilterType type = tone_.filter.type;
    Svf l = svf_[0], r = svf_[1];
    float* __restrict x0 = mix[0];
    float* __restrict x1 = mix[1];
    if (channels_ == 1) {
      for (int i = 0; i < m; ++i)
        x0[i] = l.run(x0[i], type);
    } else {
      for (int i = 0; i < m; ++i) {
        x0[i] = l.run(x0[i], type);
        x1[i] = r.run(x1[i], type);
      }
    }
    svf_[0] = l;
    svf_[1] = r;
  }

  float semitones(float t) const {
    float s = tone_.sweep * std::min(t / sweepTime_, 1.0f);
    if (tone_.vibratoDepth != 0.0f) {
      s += tone_.vibratoDepth * std::sin(2.0f * kPi * tone_.vibratoRate * t);
    }
    return s;
  }

  void tuneFilters(float t, float envelope) {
    const Filter& f = tone_.filter;
    if (f.type == FilterType::None) return;
    float fc = f.cutoff;
    if (f.cutoffEnd > 0.0f && f.cutoff > 0.0f) {
      const float held = std::max(tone_.duration, 1e-4f);
      fc *= std::pow(f.cutoffEnd / f.cutoff, std::min(t / held, 1.0f));
    }
    if (f.envelopeOctaves != 0.0f) fc *= std::exp2(f.envelopeOctaves * envelope);
    for (Svf& s : svf_)
      s.tune(fc, f.resonance, rate_);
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
  float env[kBlock], inc[kBlock], phase[kBlock], step[kBlock], wave[kBlock], mix[2][kBlock];
};
std::uint64_t toneHash(const Tone& t) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a over the fields that tell tones apart most
  auto mixIn = [&h](auto v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
  };
  mixIn(static_cast<std::uint32_t>(t.wave));
  mixIn(t.frequency);
  mixIn(t.duration);
  mixIn(t.volume);
  mixIn(t.seed);
  mixIn(t.envelope.attack);
  mixIn(t.envelope.decay);
  mixIn(t.filter.cutoff);
  mixIn(t.sweep);
  mixIn(t.pan);
  return h;
}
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
}

void SynthBuffer::add(const Tone& tone, float at, float gain) {
  if (!std::isfinite(at) || !std::isfinite(gain) || gain == 0.0f) return;
  Placed p{tone, std::llround(static_cast<double>(at) * rate_), gain};
  if (p.tone.wave != Wave::Noise) p.tone.seed = 0;  // only noise draws on it
  placed_.push_back(p);
}

void SynthBuffer::mix(const std::vector<float>& v, const Placed& p) {
  const float send = std::clamp(p.tone.echo, 0.0f, 1.0f);
  if (send > 0.0f && send_.empty()) send_.assign(dry_.size(), 0.0f);
  const long long n = static_cast<long long>(v.size() / static_cast<size_t>(channels_));
  long long f = p.frame, i = 0;
  if (loop_) {
    f %= frames_;
    if (f < 0) f += frames_;
  } else if (f < 0) {
    i = -f;  // what falls outside a one-shot is dropped
    f = 0;
  }
  // In runs up to the buffer's end; a loop goes on from its start.
  while (i < n && f < frames_) {
    const long long run = std::min(n - i, static_cast<long long>(frames_) - f);
    const size_t count = static_cast<size_t>(run) * channels_;
    const float* __restrict src = v.data() + static_cast<size_t>(i) * channels_;
    float* __restrict dry = dry_.data() + static_cast<size_t>(f) * channels_;
    for (size_t k = 0; k < count; ++k)
      dry[k] += src[k] * p.gain;
    if (send > 0.0f) {
      float* __restrict wet = send_.data() + static_cast<size_t>(f) * channels_;
      const float g = p.gain * send;
      for (size_t k = 0; k < count; ++k)
        wet[k] += src[k] * g;
    }
    i += run;
    f = loop_ ? 0 : frames_;
  }
}

// Renders every distinct tone once, into one reused scratch buffer, and mixes it in wherever it
// was placed. Placements are grouped by a hash of the tone, then by equality within a group.
void SynthBuffer::renderPlaced() {
  std::vector<std::pair<std::uint64_t, size_t>> order;
  order.reserve(placed_.size());
  for (size_t i = 0; i < placed_.size(); ++i)
    order.emplace_back(toneHash(placed_[i].tone), i);
  std::sort(order.begin(), order.end());
  std::vector<float> scratch;
  std::vector<bool> done(placed_.size(), false);
  for (size_t a = 0; a < order.size();) {
    size_t b = a;
    while (b < order.size() && order[b].first == order[a].first)
      ++b;
    for (size_t i = a; i < b; ++i) {
      const Placed& first = placed_[order[i].second];
      if (done[order[i].second]) continue;
      ToneRun(first.tone, channels_, rate_).render(scratch);
      for (size_t j = i; j < b; ++j) {
        const size_t k = order[j].second;
        if (done[k] || !(placed_[k].tone == first.tone)) continue;
        mix(scratch, placed_[k]);
        done[k] = true;
      }
    }
    a = b;
  }
  placed_.clear();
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
    passes = 1 + std::min(16, static_cast<int>(std::ceil(settle / seconds())));
  }
  std::vector<float> line(static_cast<size_t>(d) * 2, 0.0f);
  float lp0 = 0.0f, lp1 = 0.0f;
  const float level = echo_.level;
  int pos = 0;
  for (int pass = 0; pass < passes; ++pass) {
    const bool last = pass == passes - 1;
    for (int f = 0; f < frames_; ++f) {
      const size_t k = static_cast<size_t>(f) * channels_;
      const size_t p = static_cast<size_t>(pos) * 2;
      const float y0 = line[p], y1 = line[p + 1];
      lp0 += damp * (y0 - lp0);
      lp1 += damp * (y1 - lp1);
      if (channels_ == 1) {
        line[p] = send_[k] + fb * lp0;
        if (last) out[k] += level * y0;
      } else {
        // Ping-pong: the input enters on the left, each repeat crosses to the other side.
        line[p] = 0.5f * (send_[k] + send_[k + 1]) + fb * lp1;
        line[p + 1] = fb * lp0;
        if (last) {
          out[k] += level * y0;
          out[k + 1] += level * y1;
        }
      }
      if (++pos == d) pos = 0;
    }
  }
}

ClipRef SynthBuffer::finish(std::string name, float peak) {
  dry_.assign(static_cast<size_t>(frames_) * channels_, 0.0f);
  send_.clear();
  renderPlaced();
  std::vector<float> out = std::move(dry_);
  dry_.clear();
  if (!send_.empty() && echo_.level > 0.0f) addEcho(out);
  send_.clear();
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
