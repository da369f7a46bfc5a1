#pragma once
// The renderer's GLSL, written once for both OpenGL 3.3 core and OpenGL ES 3.0: the sources have
// no #version line; versionHeader() gives the one for the context in use.
namespace orb::gl {

const char* versionHeader(bool gles);

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

}  // namespace orb::gl
