#include "content/templates/DangerMark.h"

#include <cmath>
#include <vector>

#include "bodies/DangerPulse.h"
#include "content/templates/BodyMaterials.h"
#include "content/templates/BodyMeshes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/scene/Scene.h"

namespace orb::content {

GameObject& dangerMark(Scene& s, GameObject& parent, const DangerMarkShape& shape) {
  const BodyMeshes& m = bodyMeshes();
  GameObject& mark = s.createTemplate("Warning", parent);
  mark.add<DangerPulse>();

  // The rim: a torus flattened onto the plane; the spikes: flat cones standing on its outside.
  std::vector<Placed> parts{
      {Meshes::torus(shape.radius, shape.width * 0.5f, 64, 6), {}, {}, {1.0f, 0.3f, 1.0f}}};
  const float base = shape.radius + shape.width * 0.3f;
  for (int i = 0; i < shape.spikes; ++i) {
    if (shape.glyph == DangerMarkShape::Glyph::Top && i == 0) continue;  // the glyph stands there
    const float a = 360.0f * static_cast<float>(i) / static_cast<float>(shape.spikes);
    const Vector3 out = euler(0, a, 0) * Vector3(0, 0, 1);
    // The cone's tip laid along +z and turned out, so its flat side always faces the camera.
    parts.push_back({m.cone,
                     out * (base + shape.spike * 0.5f),
                     {90, a, 0},
                     {shape.spike * 0.9f, shape.spike, 0.02f}});
  }
  mark.add<MeshRenderer>(mergeMeshes(parts), bodyMaterial("DangerHot"));

  if (shape.glyph != DangerMarkShape::Glyph::None) {
    // Bar over dot, the bar twice and a half the dot's length, a gap of half the dot between.
    const float h = shape.glyphHeight, dot = h * 0.26f, gap = h * 0.1f, bar = h - dot - gap;
    const float w = h * 0.3f;
    const float bottom =
        shape.glyph == DangerMarkShape::Glyph::Top ? shape.radius + shape.width * 0.5f : -h * 0.5f;
    GameObject& glyph = s.createTemplate("Glyph", mark);
    glyph.add<MeshRenderer>(
        mergeMeshes(
            {{m.box, {0, shape.glyphLift, bottom + dot + gap + bar * 0.5f}, {}, {w, 0.02f, bar}},
             {m.box, {0, shape.glyphLift, bottom + dot * 0.5f}, {}, {w, 0.02f, dot}}}),
        bodyMaterial("DangerGlyph"));
  }
  return mark;
}

}  // namespace orb::content
