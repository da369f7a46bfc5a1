/*
 * Reads TrueType files, answers metric and bitmap queries about their glyphs, and chooses the face
 * for a text style. A system set starts with only a search function: the first request for a face
 * runs it, loads the files it names and keeps the result for all copies of the set. Glyph queries
 * take the factor that scaleFor gives, which turns font units into pixels.
 */
#include "engine/ui/Font.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <stb_truetype.h>  // the implementation is in libstb

#include <functional>
#include <mutex>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"

namespace orb {

std::shared_ptr<FontFace> FontFace::load(const std::string& path) {
  std::shared_ptr<FontFace> face(new FontFace());
  face->path_ = path;
  auto bytes = readFileBytes(path);
  if (!bytes || bytes->empty()) {
    Log::line("font: cannot read " + path);
    return nullptr;
  }
  // stb_truetype keeps a pointer to these bytes instead of copying them, so data_ must be filled
  // before stbtt_InitFont and stay unchanged while info_ is in use.
  face->data_ = std::move(*bytes);
  face->info_ = std::make_unique<stbtt_fontinfo>();
  const int offset = stbtt_GetFontOffsetForIndex(face->data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(face->info_.get(), face->data_.data(), offset)) {
    Log::line("font: not a TrueType font: " + path);
    return nullptr;
  }
  stbtt_GetFontVMetrics(face->info_.get(), &face->ascent_, &face->descent_, &face->lineGap_);
  return face;
}

// Defined here because deleting info_ needs the complete stbtt_fontinfo, which the header only
// declares.
FontFace::~FontFace() = default;

float FontFace::scaleFor(float pixelSize) const {
  // The size divided by the font's units per em: at 2048 units, 16 pixels give 1/128, so an
  // advance of 1024 becomes 8 pixels.
  return stbtt_ScaleForMappingEmToPixels(info_.get(), pixelSize);
}

int FontFace::glyphIndex(char32_t codepoint) const {
  return stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint));
}

float FontFace::advance(int glyph, float scale) const {
  int adv = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(info_.get(), glyph, &adv, &lsb);
  return static_cast<float>(adv) * scale;
}

float FontFace::kerning(int left, int right, float scale) const {
  return static_cast<float>(stbtt_GetGlyphKernAdvance(info_.get(), left, right)) * scale;
}

GlyphBitmap FontFace::rasterize(int glyph, float scale) const {
  GlyphBitmap b;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(info_.get(), glyph, scale, scale, &x0, &y0, &x1, &y1);
  b.width = std::max(0, x1 - x0);
  b.height = std::max(0, y1 - y0);
  b.xOffset = x0;
  b.yOffset = y0;
  // A glyph without an outline, such as a space, ends here with no coverage.
  if (b.width == 0 || b.height == 0) return b;
  b.coverage.assign(static_cast<size_t>(b.width) * static_cast<size_t>(b.height), 0);
  stbtt_MakeGlyphBitmap(info_.get(), b.coverage.data(), b.width, b.height, b.width, scale, scale,
                        glyph);
  return b;
}

namespace {

#ifdef __EMSCRIPTEN__
// The browser has no font folders to search: the web build's data package carries these two.
std::vector<std::string> findFontFiles(const std::vector<std::string>& patterns) {
  std::vector<std::string> files;
  for (const std::string& pattern : patterns) {
    files.push_back(pattern.find("Bold") != std::string::npos ? "/fonts/DejaVuSans-Bold.ttf"
                                                              : "/fonts/DejaVuSans.ttf");
  }
  return files;
}
#else
// A private fontconfig configuration, destroyed after use: fontconfig's shared default one keeps
// allocations it never frees.
std::string matchFile(FcConfig* config, const std::string& pattern) {
  std::string file;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!pat) return file;
  // Both substitutions have to come before FcFontMatch, which expects a pattern already filled in
  // by the configuration's rules and the defaults.
  FcConfigSubstitute(config, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(config, pat, &result)) {
    FcChar8* path = nullptr;
    // path points into match, so it is copied before match is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
      file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return file;
}

std::vector<std::string> findFontFiles(const std::vector<std::string>& patterns) {
  // One slot per pattern, in the same order, as callers index by position; a slot without a match
  // stays empty.
  std::vector<std::string> files(patterns.size());
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return files;
  for (size_t i = 0; i < patterns.size(); ++i)
    files[i] = matchFile(config, patterns[i]);
  FcConfigDestroy(config);
  return files;
}
#endif

std::shared_ptr<FontFace> loadFound(const std::string& pattern, const std::string& file) {
  if (file.empty()) {
    Log::line("font: fontconfig found no font for \"" + pattern + "\"");
    return nullptr;
  }
  return FontFace::load(file);
}

}  // namespace

std::string FontSet::findFontFile(const std::string& pattern) {
  return findFontFiles({pattern})[0];
}

struct FontSet::Faces {
  std::shared_ptr<FontFace> regular, bold;
  std::function<void(Faces&)> find;  // finds them on first use; empty for faces given
  std::once_flag found;
};

FontSet FontSet::system() {
  FontSet set;
  set.faces_ = std::make_shared<Faces>();
  set.faces_->find = [](Faces& f) {
    const std::vector<std::string> patterns = {"DejaVu Sans:style=Book", "DejaVu Sans:style=Bold"};
    const std::vector<std::string> files = findFontFiles(patterns);
    f.regular = loadFound(patterns[0], files[0]);
    f.bold = loadFound(patterns[1], files[1]);
    // Normal text uses bold when only bold loaded, so regular is null only if both are.
    if (!f.regular) f.regular = f.bold;
  };
  return set;
}

FontSet::FontSet(std::shared_ptr<FontFace> regular, std::shared_ptr<FontFace> bold)
    : faces_(std::make_shared<Faces>()) {
  // bold may be copied here, so it is moved from only afterwards.
  faces_->regular = regular ? std::move(regular) : bold;
  faces_->bold = std::move(bold);
}

const FontSet::Faces* FontSet::faces() const {
  if (!faces_) return nullptr;
  Faces& f = *faces_;
  // Copies share one Faces and its flag, so the search runs once among them. Other threads wait
  // for it to finish, and a search that found nothing is not repeated.
  std::call_once(f.found, [&f] {
    if (f.find) f.find(f);
  });
  return &f;
}

const FontFace* FontSet::face(FontStyle style) const {
  const Faces* f = faces();
  if (!f) return nullptr;
  if (style == FontStyle::Bold && f->bold) return f->bold.get();
  return f->regular.get();
}

}  // namespace orb
