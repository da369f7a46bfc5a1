#include "engine/render/GlShaders.h"

namespace orb::gl {

const char* versionHeader(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
              : "#version 330 core\n";
}

// Meshes, instanced: the model matrix and the renderer's values come per instance.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aNormal0;
layout(location = 7) in vec4 aNormal1;
layout(location = 8) in vec4 aNormal2;
layout(location = 9) in vec4 aBase;
layout(location = 10) in vec4 aEmission;
layout(location = 11) in vec4 aRim;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vBase;
out vec3 vEmission;
out vec4 vRim;
out vec3 vParams;
out vec3 vCentre;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(aNormal0.xyz, aNormal1.xyz, aNormal2.xyz) * aNormal;
  vBase = aBase;
  vEmission = aEmission.rgb;
  vRim = aRim;
  vCentre = aModel3.xyz;
  vParams = vec3(aNormal0.w, aNormal1.w, aNormal2.w);
  gl_Position = uViewProjection * world;
}
)";

// Lit: ambient plus a directional light (wrapped a little, so the dark side is not flat black), a
// Blinn-Phong highlight scaled by smoothness and a rim that rounds bodies seen from above. A rim
// with a colour of its own is an outline instead, lit or not. With a falloff the surface colour
// fades as it turns from the eye (soft glows, limb-darkened discs); the emission stays.
const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vBase;
in vec3 vEmission;
in vec4 vRim;
in vec3 vParams;
in vec3 vCentre;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform int uLit;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(uEye - vWorld);
  float facing = clamp(dot(n, v), 0.0, 1.0);
  vec3 surface = vBase.rgb;
  if (vParams.z > 0.0) surface *= pow(max(facing, 1e-4), vParams.z);
  // A rim of its own colour follows the outline, seen from the body's centre, not its facets: one
  // clean ring round a rough rock, taking the surface over towards the edge.
  vec3 fromCentre = vWorld - vCentre;
  float outline = clamp(dot(fromCentre, v) / max(length(fromCentre), 1e-5), 0.0, 1.0);
  float own = vRim.a > 0.0 ? min(pow(1.0 - outline, 2.0) * vParams.y, 1.0) * vRim.a : 0.0;
  float rim = pow(1.0 - facing, 3.0) * vParams.y * (1.0 - vRim.a);
  vec3 color = surface;
  if (uLit == 1) {
    vec3 l = -uLightDirection;
    float wrap = max((dot(n, l) + 0.15) / 1.15, 0.0);
    vec3 h = normalize(l + v);
    float smoothness = clamp(vParams.x, 0.0, 1.0);
    float shininess = mix(6.0, 120.0, smoothness);
    float spec = pow(max(dot(n, h), 0.0), shininess) * smoothness * step(0.0, dot(n, l));
    color = surface * (uAmbient + uLightColor * wrap) + uLightColor * spec +
            surface * rim * (uAmbient + uLightColor);
  }
  fragColor = vec4(mix(color + vEmission, vRim.rgb, own), vBase.a);
}
)";

// Particles, instanced: four corners made from the vertex id, facing the camera.
const char* const kParticleVertex = R"(
layout(location = 0) in vec4 aCenterSize;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  vec3 world = aCenterSize.xyz + (uRight * corner.x + uUp * corner.y) * (0.5 * aCenterSize.w);
  vCorner = corner;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// A soft disc: full in the middle, fading to nothing at the edge. Opaque particles cut out the
// disc instead of blending.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
uniform int uCutout;
out vec4 fragColor;
void main() {
  float d2 = dot(vCorner, vCorner);
  float soft = clamp(1.0 - d2, 0.0, 1.0);
  float alpha = soft * sqrt(soft);
  if (uCutout == 1) {
    if (alpha < 0.35) discard;
    alpha = 1.0;
  }
  fragColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

const char* const kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kLineFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

// Screen pixels (origin bottom left) to clip space.
const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Alpha-only textures (glyphs) give coverage; colour textures multiply.
const char* const kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uAlphaOnly;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  fragColor = uAlphaOnly == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

}  // namespace orb::gl
