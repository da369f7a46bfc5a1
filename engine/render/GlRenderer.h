#pragma once
// Draws a RenderSystem with OpenGL 3.3 core or OpenGL ES 3.0 (through libepoxy), into the current
// context's default framebuffer: per camera the opaque draws, then the transparent and additive
// ones, then the overlays (UI) over everything. Needs a current GL context for its whole life.
//
// Implemented: instanced meshes (one draw per mesh and state), instanced particle billboards,
// line bands, overlay quads with textures and clip rectangles, reading the frame back. Uploads
// meshes and textures on first use and again when they change; forgets them when their assets go.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/FramePlan.h"
#include "engine/render/OverlayDrawList.h"

namespace orb {

class RenderSystem;

struct GlFrameStats {
  int drawCalls = 0;
  int meshesUploaded = 0;  // this frame
  double planMs = 0;       // CPU time to build the frame plan
  double submitMs = 0;     // CPU time to upload and issue the draws
};

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // The current context's GL version and renderer, for the log.
  static std::string describe();

  // Compiles the shaders; false (with a log line) when the context cannot run them.
  bool init(bool gles);
  bool ready() const { return ready_; }

  // Draws the frame at `width` × `height` pixels of the framebuffer.
  void render(const RenderSystem& rs, int width, int height);
  // The pixels of the frame just drawn (before the buffer swap), RGB, top row first.
  std::vector<std::uint8_t> readPixels(int width, int height) const;

  // Waits until the GL has finished every draw issued so far (benchmarks: keeps the driver's work
  // on earlier frames out of the measured submission).
  void finish() const;

  const FramePlan& plan() const { return plan_; }
  const GlFrameStats& stats() const { return stats_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  FramePlan plan_;
  OverlayDrawList overlay_;
  GlFrameStats stats_;
  bool ready_ = false;
};

}  // namespace orb
