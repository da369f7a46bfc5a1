#include "content/screens/TemplatePicture.h"

#include <map>
#include <utility>

#include "content/art/CharacterPicture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"

namespace orb::content {

namespace {

const MeshRenderer* firstMesh(const GameObject& o) {
  if (const MeshRenderer* r = o.get<MeshRenderer>(); r && r->mesh) return r;
  for (const GameObject* child : o.children()) {
    if (const MeshRenderer* r = firstMesh(*child)) return r;
  }
  return nullptr;
}

TextureRef draw(const GameObject& original, std::optional<Color> glow, bool topDown) {
  const MeshRenderer* r = firstMesh(original);
  if (!r) return nullptr;
  // Seen from above as in play: up (+y) towards the viewer, forward (+z) up the picture.
  const Quaternion turn =
      topDown ? glm::angleAxis(kPi, glm::normalize(Vector3(0, 1, 1))) : Quaternion(1, 0, 0, 0);
  std::vector<Vector3> positions, normals;
  for (const Vector3& p : r->mesh->positions())
    positions.push_back(turn * p);
  for (const Vector3& n : r->mesh->normals())
    normals.push_back(turn * n);
  const Mesh turned(std::move(positions), std::move(normals), r->mesh->indices());
  return drawCharacterPicture(turned, *r->sharedMaterial(), glow, 192);
}

}  // namespace

void TemplatePicture::Awake() {
  static std::map<std::string, TextureRef> drawn;
  TextureRef& texture = drawn[templateName];
  if (!texture) {
    const GameObject* original = gameObject().scene().findTemplate(templateName);
    if (original) texture = draw(*original, glow, topDown);
  }
  if (Image* image = gameObject().get<Image>(); image && texture) {
    image->sprite = Sprite::whole(texture);
    image->color = {1, 1, 1, 1};
  }
}

}  // namespace orb::content
