/*
 * Turns a RenderSystem into GL calls in two timed stages: a CPU stage fills the frame plan and the
 * overlay list, then a submit stage uploads their arrays and draws. Instances, particles and lines
 * of all cameras are uploaded once, and each command picks its range by offset. Mesh and texture
 * copies are cached by asset uid, refreshed when the version differs and pruned once the asset has
 * expired. GL state carries over from draw to draw, so the order of binds, masks and clears
 * matters throughout. init must succeed before render draws anything.
 */
#include "engine/render/GlRenderer.h"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // WebGL 2, which is OpenGL ES 3.0
#else
#include <epoxy/gl.h>  // GL entry points, loaded for the context in use
#endif

#include <chrono>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/GlShaders.h"
#include "engine/render/RenderSystem.h"

namespace orb {

namespace {

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change of the system time cannot distort the measured stages.
double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Returns 0 on failure, after logging the driver's message and deleting the shader, so the caller
// has nothing to free.
GLuint compile(GLenum type, const char* header, const char* body, const char* what) {
  const GLuint s = glCreateShader(type);
  const char* parts[2] = {header, body};
  // GL joins the two strings into one source. The header must come first, because #version has to
  // precede the rest of the shader; the null lengths mean both strings are null-terminated.
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::line(std::string("render: the ") + what + " shader does not compile: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Compiles both stages before checking either, so one run logs the errors of both. Returns 0 on
// any failure with every object made here deleted.
GLuint link(bool gles, const char* vs, const char* fs, const char* what) {
  const char* header = gl::versionHeader(gles);
  const GLuint v = compile(GL_VERTEX_SHADER, header, vs, what);
  const GLuint f = compile(GL_FRAGMENT_SHADER, header, fs, what);
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return 0;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Deleting an attached shader only marks it: GL keeps it until the program is deleted, so the
  // program is the one object left to own.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::line(std::string("render: the ") + what + " shaders do not link: " + log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// A buffer that grows and is refilled whole every frame (orphaned, so the driver need not wait).
struct StreamBuffer {
  GLuint id = 0;
  GLenum target = GL_ARRAY_BUFFER;
  size_t capacity = 0;
  void create(GLenum t) {
    target = t;
    glGenBuffers(1, &id);
  }
  // Leaves the buffer bound to its target. For an index buffer that binding is stored in the bound
  // VAO, so the caller must bind the right VAO first.
  void upload(const void* data, size_t bytes) {
    glBindBuffer(target, id);
    // Growth at least doubles, which keeps reallocations rare: from 1000 bytes, a need of 1200
    // gives 2000, and a need of 5000 gives 5000. The capacity never shrinks.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    // Null data of the full capacity gives the buffer fresh storage under the same name, so VAOs
    // that refer to it stay valid. With no bytes to send, the copy below is skipped.
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
  }
  void destroy() {
    if (id) glDeleteBuffers(1, &id);
    id = 0;
  }
};

// The GPU copy of one mesh. The weak owner doesn't keep the asset alive; it only lets prune see
// that it has gone. A vao of 0 means nothing has been created yet.
struct GpuMesh {
  std::weak_ptr<const Mesh> owner;
  std::uint32_t version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

struct GpuTexture {
  std::weak_ptr<const Texture> owner;
  std::uint32_t version = 0;
  GLuint id = 0;
};

// A linked program with its uniform locations, looked up once by name and then cached. A name the
// program doesn't use gives -1, which is cached too and which glUniform calls silently ignore.
struct Program {
  GLuint id = 0;
  std::unordered_map<std::string, GLint> uniforms;
  GLint at(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    const GLint loc = glGetUniformLocation(id, name);
    uniforms.emplace(name, loc);
    return loc;
  }
};

void setVec3(GLint loc, const Vector3& v) {
  glUniform3f(loc, v.x, v.y, v.z);
}
// The shaders take these colours as vec3, so alpha is dropped.
void setVec3(GLint loc, const Color& c) {
  glUniform3f(loc, c.r, c.g, c.b);
}

}  // namespace

// Owns every GL object of the renderer. Creation, use and destruction all need the context
// current, including the destructor, which also cleans up after an init that failed halfway.
struct GlRenderer::Impl {
  Program mesh, particle, line, overlay;
  StreamBuffer instances, particles, lineVertices, lineIndices, overlayVertices, overlayIndices;
  GLuint particleVao = 0, lineVao = 0, overlayVao = 0;
  GLuint white = 0;
  std::unordered_map<std::uint64_t, GpuMesh> meshes;
  std::unordered_map<std::uint64_t, GpuTexture> textures;
  // Counts rendered frames for prune; the two counters below are reset by each render and copied
  // into the stats.
  std::uint64_t frame = 0;
  int drawCalls = 0;
  int uploaded = 0;

  ~Impl() {
    for (auto& [uid, m] : meshes)
      release(m);
    for (auto& [uid, t] : textures)
      glDeleteTextures(1, &t.id);
    for (StreamBuffer* b :
         {&instances, &particles, &lineVertices, &lineIndices, &overlayVertices, &overlayIndices})
      b->destroy();
    for (GLuint vao : {particleVao, lineVao, overlayVao}) {
      if (vao) glDeleteVertexArrays(1, &vao);
    }
    if (white) glDeleteTextures(1, &white);
    for (Program* p : {&mesh, &particle, &line, &overlay}) {
      if (p->id) glDeleteProgram(p->id);
    }
  }

  static void release(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    m.vao = m.vbo = m.ibo = 0;
  }

  // Returns the up-to-date GPU copy, creating it on first use and refilling the same objects when
  // the version has changed. It may leave VAO 0 bound, so callers bind the returned vao
  // afterwards.
  GpuMesh& gpuMesh(const MeshRef& mesh) {
    GpuMesh& g = meshes[mesh->uid()];
    if (g.vao && g.version == mesh->version()) return g;
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
    }
    g.owner = mesh;
    g.version = mesh->version();
    std::vector<float> interleaved;
    // Six floats per vertex, position then normal: a stride of 24 bytes with the normal at byte
    // 12. The mesh must have a normal for each position.
    interleaved.reserve(mesh->vertexCount() * 6);
    for (size_t i = 0; i < mesh->vertexCount(); ++i) {
      const Vector3 &p = mesh->positions()[i], &n = mesh->normals()[i];
      interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    // Bound while the mesh's VAO is bound, so the VAO remembers its index buffer and drawMeshes
    // need not bind it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices().size() * sizeof(std::uint32_t)),
                 mesh->indices().data(), GL_STATIC_DRAW);
    // Attributes 2 to 11 advance once per instance. Their pointers are left unset here, because
    // they depend on each command's first instance; drawMeshes sets them before drawing.
    for (GLuint a = 2; a <= 11; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    // Unbinding keeps a later index buffer bind from replacing the one stored in this VAO.
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(mesh->indices().size());
    ++uploaded;
    return g;
  }

  // Returns the texture name to bind, uploading on first use or after a version change. No texture
  // gives the white texel, which leaves the vertex colour unchanged when multiplied. An upload
  // also changes the texture bound to the active unit.
  GLuint gpuTexture(const TextureRef& t) {
    if (!t) return white;
    GpuTexture& g = textures[t->uid()];
    if (g.id && g.version == t->version()) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    g.owner = t;
    g.version = t->version();
    glBindTexture(GL_TEXTURE_2D, g.id);
    // Rows are tightly packed. With GL's default alignment of 4, a one-byte-per-pixel image 5
    // pixels wide would be read as 8 bytes per row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool rgba = t->format() == TextureFormat::Rgba8;
    glTexImage2D(GL_TEXTURE_2D, 0, rgba ? GL_RGBA8 : GL_R8, t->width(), t->height(), 0,
                 rgba ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE, t->pixels().data());
    const GLint filter = t->smooth ? GL_LINEAR : GL_NEAREST;
    // Only level 0 is uploaded, so the filter must not use mipmaps; GL's default one does and
    // would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return g.id;
  }

  // Every few seconds, GPU copies of meshes and textures whose assets are gone are dropped.
  void prune() {
    // The sweep runs on every 240th rendered frame, about every 4 seconds at 60 frames per second.
    if (++frame % 240 != 0) return;
    for (auto it = meshes.begin(); it != meshes.end();) {
      if (it->second.owner.expired()) {
        release(it->second);
        // erase returns the next entry, so the loop steps forward only when nothing was removed.
        it = meshes.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = textures.begin(); it != textures.end();) {
      if (it->second.owner.expired()) {
        glDeleteTextures(1, &it->second.id);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Sets blending, depth writes and culling in full for each command, so nothing is inherited from
  // the draw before. Blended draws still test depth but don't write it, so they cannot hide what
  // is drawn after them.
  static void applyState(const DrawState& s) {
    if (s.blend == BlendMode::Opaque) {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    } else {
      glEnable(GL_BLEND);
      glDepthMask(GL_FALSE);
      if (s.blend == BlendMode::Additive) {
        // Adds colour scaled by source alpha and keeps the target's alpha: 0.8 at alpha 0.5 over
        // 0.3 gives 0.7.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      } else {
        // Alpha has its own factors so that coverage accumulates: 0.5 drawn over 0.5 gives 0.5 +
        // 0.5 * 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      }
    }
    if (s.doubleSided) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
    }
  }

  // Uniform values stay with their program, so the camera and light values are set once per pass
  // and the draws below only switch programs. Each glUseProgram must precede its uniforms, as
  // glUniform acts on the program in use.
  void drawPass(const FramePlan& plan, const CameraPass& pass) {
    const Lighting& light = plan.lighting;
    const float* vp = &pass.view.viewProjection[0][0];
    glUseProgram(mesh.id);
    glUniformMatrix4fv(mesh.at("uViewProjection"), 1, GL_FALSE, vp);
    setVec3(mesh.at("uLightDirection"), light.direction);
    setVec3(mesh.at("uLightColor"), light.light);
    setVec3(mesh.at("uAmbient"), light.ambient);
    setVec3(mesh.at("uEye"), pass.view.position);
    glUseProgram(particle.id);
    glUniformMatrix4fv(particle.at("uViewProjection"), 1, GL_FALSE, vp);
    setVec3(particle.at("uRight"), pass.view.right);
    setVec3(particle.at("uUp"), pass.view.up);
    glUseProgram(line.id);
    glUniformMatrix4fv(line.at("uViewProjection"), 1, GL_FALSE, vp);

    for (std::uint32_t i = 0; i < pass.commandCount; ++i) {
      const DrawCommand& c = plan.commands[pass.firstCommand + i];
      // Must come before the draw: particles and lines then switch culling off for themselves, and
      // the next command's state sets it again.
      applyState(c.state);
      switch (c.kind) {
        case DrawKind::Mesh:
          drawMeshes(c);
          break;
        case DrawKind::Particles:
          drawParticles(c);
          break;
        case DrawKind::Lines:
          drawLines(c);
          break;
      }
      ++drawCalls;
    }
  }

  void drawMeshes(const DrawCommand& c) {
    GpuMesh& g = gpuMesh(c.mesh);
    glUseProgram(mesh.id);
    glUniform1i(mesh.at("uLit"), c.state.shading == Shading::Lit ? 1 : 0);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instances.id);
    // The draw call used here has no first-instance argument, so the start goes into the attribute
    // pointers: with c.first = 10, instance 0 reads from byte 10 * sizeof(MeshInstance). Each
    // pointer also records the buffer bound just above.
    const size_t base = static_cast<size_t>(c.first) * sizeof(MeshInstance);
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    // A matrix attribute takes one location per column: 2 to 5 hold the model matrix, 6 to 8 the
    // normal columns, whose w components the vertex shader reads as extra parameters.
    for (GLuint k = 0; k < 4; ++k) {
      glVertexAttribPointer(2 + k, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(base + k * sizeof(Vector4)));
    }
    for (GLuint k = 0; k < 3; ++k) {
      glVertexAttribPointer(6 + k, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(base + offsetof(MeshInstance, normal) +
                                                          k * sizeof(Vector4)));
    }
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(MeshInstance, base)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(MeshInstance, emission)));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(MeshInstance, rim)));
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(c.count));
  }

  void drawParticles(const DrawCommand& c) {
    glUseProgram(particle.id);
    // Opaque particles write depth, so the shader discards the faint rim of the disc instead of
    // blending it.
    glUniform1i(particle.at("uCutout"), c.state.blend == BlendMode::Opaque ? 1 : 0);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particles.id);
    const size_t base = static_cast<size_t>(c.first) * sizeof(ParticleInstance);
    const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base));
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(ParticleInstance, color)));
    // No vertex data is needed for the quad: the shader derives the four corners from the vertex
    // id, and both attributes advance per instance.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(c.count));
  }

  // Here first and count are in indices, not instances: first = 6 starts at byte 24 of the index
  // buffer held by lineVao.
  void drawLines(const DrawCommand& c) {
    glUseProgram(line.id);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(lineVao);
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(c.count), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<size_t>(c.first) * sizeof(std::uint32_t)));
  }

  void drawOverlay(const OverlayDrawList& list, int width, int height) {
    if (list.empty()) return;
    overlayVertices.upload(list.vertices().data(), list.vertices().size() * sizeof(OverlayVertex));
    // Must be bound before the index upload, which would otherwise attach the overlay's index
    // buffer to whichever VAO was bound last.
    glBindVertexArray(overlayVao);
    overlayIndices.upload(list.indices().data(), list.indices().size() * sizeof(std::uint32_t));
    glUseProgram(overlay.id);
    glUniform2f(overlay.at("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(overlay.at("uTexture"), 0);
    // With depth off, batches cover one another purely in list order, later ones on top.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    for (const OverlayDrawList::Batch& b : list.batches()) {
      if (b.indexCount == 0) continue;
      if (b.clipped) {
        glEnable(GL_SCISSOR_TEST);
        // Scissor boxes are in pixels from the bottom left, like the overlay's vertices, so no
        // flip is needed. GL takes a size, not a second corner: x0 = 10 and x1 = 110 give a width
        // of 100.
        glScissor(static_cast<GLint>(b.clip.x0), static_cast<GLint>(b.clip.y0),
                  static_cast<GLsizei>(b.clip.x1 - b.clip.x0),
                  static_cast<GLsizei>(b.clip.y1 - b.clip.y0));
      } else {
        // The scissor test persists between draws, so an unclipped batch must switch off what a
        // clipped one left on.
        glDisable(GL_SCISSOR_TEST);
      }
      glBindTexture(GL_TEXTURE_2D, gpuTexture(b.texture));
      glUniform1i(overlay.at("uAlphaOnly"),
                  b.texture && b.texture->format() == TextureFormat::Alpha8 ? 1 : 0);
      glDrawElements(
          GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
          reinterpret_cast<const void*>(static_cast<size_t>(b.firstIndex) * sizeof(std::uint32_t)));
      ++drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
  }
};

std::string GlRenderer::describe() {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString returns null on an error, hence the "?" in place of either string.
  return std::string(version ? version : "?") + " on " + (renderer ? renderer : "?");
}

GlRenderer::GlRenderer() = default;

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
GlRenderer::~GlRenderer() = default;

// Needs a current context matching gles. All four programs are linked before the check, so the log
// covers every one that fails.
bool GlRenderer::init(bool gles) {
  impl_ = std::make_unique<Impl>();
  Impl& g = *impl_;
  g.mesh.id = link(gles, gl::kMeshVertex, gl::kMeshFragment, "mesh");
  g.particle.id = link(gles, gl::kParticleVertex, gl::kParticleFragment, "particle");
  g.line.id = link(gles, gl::kLineVertex, gl::kLineFragment, "line");
  g.overlay.id = link(gles, gl::kOverlayVertex, gl::kOverlayFragment, "overlay");
  if (!g.mesh.id || !g.particle.id || !g.line.id || !g.overlay.id) {
    // Destroying Impl deletes the programs that did link; ready_ stays false and render then
    // returns early.
    impl_.reset();
    return ready_ = false;
  }
  g.instances.create(GL_ARRAY_BUFFER);
  g.particles.create(GL_ARRAY_BUFFER);
  g.lineVertices.create(GL_ARRAY_BUFFER);
  g.lineIndices.create(GL_ELEMENT_ARRAY_BUFFER);
  g.overlayVertices.create(GL_ARRAY_BUFFER);
  g.overlayIndices.create(GL_ELEMENT_ARRAY_BUFFER);

  glGenVertexArrays(1, &g.particleVao);
  glBindVertexArray(g.particleVao);
  // Only enabled here; drawParticles sets the pointers, since they depend on the command's first
  // particle.
  for (GLuint a = 0; a < 2; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }

  // Line and overlay pointers can be fixed once: their draws select a range through the index
  // offset, and the stream buffers keep their names when they grow.
  glGenVertexArrays(1, &g.lineVao);
  glBindVertexArray(g.lineVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.lineVertices.id);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.lineIndices.id);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                        reinterpret_cast<const void*>(offsetof(LineVertex, color)));

  glGenVertexArrays(1, &g.overlayVao);
  glBindVertexArray(g.overlayVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.overlayVertices.id);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.overlayIndices.id);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                        reinterpret_cast<const void*>(offsetof(OverlayVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                        reinterpret_cast<const void*>(offsetof(OverlayVertex, color)));
  glBindVertexArray(0);

  glGenTextures(1, &g.white);
  glBindTexture(GL_TEXTURE_2D, g.white);
  const std::uint8_t px[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return ready_ = true;
}

void GlRenderer::render(const RenderSystem& rs, int width, int height) {
  // Reset before the early return, so a skipped frame reports zeros and not the previous frame's
  // numbers.
  stats_ = {};
  if (!ready_ || width <= 0 || height <= 0) return;
  Impl& g = *impl_;
  const auto start = Clock::now();
  plan_.build(rs, Vector2(static_cast<float>(width), static_cast<float>(height)));
  overlay_.clear();
  rs.buildOverlays(overlay_, Vector2(static_cast<float>(width), static_cast<float>(height)));
  stats_.planMs = msSince(start);

  const auto submit = Clock::now();
  g.drawCalls = 0;
  g.uploaded = 0;
  // All uploads come before the passes, since the commands of every camera index into these shared
  // arrays.
  g.instances.upload(plan_.meshInstances.data(), plan_.meshInstances.size() * sizeof(MeshInstance));
  g.particles.upload(plan_.particles.data(), plan_.particles.size() * sizeof(ParticleInstance));
  glBindVertexArray(g.lineVao);  // the element buffer binding belongs to the VAO
  g.lineVertices.upload(plan_.lineVertices.data(), plan_.lineVertices.size() * sizeof(LineVertex));
  g.lineIndices.upload(plan_.lineIndices.data(), plan_.lineIndices.size() * sizeof(std::uint32_t));

  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  // Less-or-equal lets a later draw at exactly the same depth show over an earlier one.
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);  // the view mirrors the world: see Mesh.h
  glCullFace(GL_BACK);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Without a camera nothing else would clear the target, so it is painted black before the
  // overlays.
  if (plan_.passes.empty()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (const CameraPass& pass : plan_.passes) {
    // glClear obeys the depth mask. Blended draws of the previous pass may have left it off, and
    // the depth buffer would then keep its old values.
    glDepthMask(GL_TRUE);
    if (pass.clear == CameraClear::SolidColor) {
      glClearColor(pass.background.r, pass.background.g, pass.background.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (pass.clear == CameraClear::DepthOnly) {
      // Keeps the colours already drawn, so this camera's scene lands on top of the earlier passes
      // whatever their depth.
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    g.drawPass(plan_, pass);
  }
  // The overlay pass: whatever the UI and other overlays put in the list, over the 3D scene.
  g.drawOverlay(overlay_, width, height);
  glBindVertexArray(0);
  // The overlay and blended draws leave depth writes off; this restores them for whatever uses the
  // context next.
  glDepthMask(GL_TRUE);
  g.prune();
  // CPU time only: GL may still be working on these commands when it is taken.
  stats_.submitMs = msSince(submit);
  stats_.drawCalls = g.drawCalls;
  stats_.meshesUploaded = g.uploaded;
}

void GlRenderer::finish() const {
  glFinish();
}

// Reads from the framebuffer currently bound for reading; width and height must be positive. It
// reads RGBA, a format that OpenGL ES also accepts for such buffers, and drops alpha afterwards.
std::vector<std::uint8_t> GlRenderer::readPixels(int width, int height) const {
  std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL's rows go bottom up; images go top down.
  std::vector<std::uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  for (int y = 0; y < height; ++y) {
    // Flips the rows: with a height of 3, output row 0 comes from GL row 2 and output row 2 from
    // GL row 0.
    const std::uint8_t* src = &rgba[static_cast<size_t>(height - 1 - y) * width * 4];
    std::uint8_t* dst = &rgb[static_cast<size_t>(y) * width * 3];
    for (int x = 0; x < width; ++x) {
      dst[x * 3 + 0] = src[x * 4 + 0];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
  return rgb;
}

}  // namespace orb
