#include "content/screens/TemplatePicture.h"

#include <map>
#include <utility>

#include "bodies/DangerPulse.h"
#include "content/art/CharacterPicture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "player/SizeCue.h"

namespace orb::content {

namespace {

struct Gather {
  const Matrix4 toRoot;  // from the world to the template root's own frame
  Quaternion bodyTurn;
  bool sizeCue = false;
  std::vector<PicturePart> parts;

  void add(const GameObject& o, bool inMark) {
    if (!o.activeSelf()) return;  // a broken-up model, say
    if (!sizeCue && o.get<SizeCue>()) return;
    inMark = inMark || o.get<DangerPulse>();
    const MeshRenderer* r = o.get<MeshRenderer>();
    if (r && r->mesh && r->sharedMaterial() && r->sharedMaterial()->blend == BlendMode::Opaque) {
      // The body as the picture turns it; the mark as the game holds it, flat in the play plane
      // with its top up the picture.
      const Quaternion turn = inMark ? kTopDown : bodyTurn;
      const Matrix4 place = toRoot * o.transform().localToWorldMatrix();
      PicturePart part{{}, r->mesh->indices(), r->sharedMaterial().get()};
      for (const Vector3& p : r->mesh->positions())
        part.positions.push_back(turn * Vector3(place * Vector4(p, 1.0f)));
      parts.push_back(std::move(part));
    }
    for (const GameObject* child : o.children())
      add(*child, inMark);
  }

  // Up (+y) towards the viewer, forward (+z) up the picture.
  static inline const Quaternion kTopDown = glm::angleAxis(kPi, glm::normalize(Vector3(0, 1, 1)));
};

TextureRef draw(const GameObject& original, std::optional<Color> glow, bool topDown, bool sizeCue) {
  // The body is drawn with the pictures' usual turn, a little off axis so the facets show.
  Gather g{original.transform().worldToLocalMatrix(),
           characterPictureTurn() * (topDown ? Gather::kTopDown : Quaternion(1, 0, 0, 0)),
           sizeCue,
           {}};
  g.add(original, false);
  if (g.parts.empty()) return nullptr;
  return pictureTexture(std::move(g.parts), glow, 192);
}

}  // namespace

void TemplatePicture::Awake() {
  static std::map<std::pair<std::string, bool>, TextureRef> drawn;
  TextureRef& texture = drawn[{templateName, sizeCue}];
  if (!texture) {
    const GameObject* original = gameObject().scene().findTemplate(templateName);
    if (original) texture = draw(*original, glow, topDown, sizeCue);
  }
  if (Image* image = gameObject().get<Image>(); image && texture) {
    image->sprite = Sprite::whole(texture);
    image->color = {1, 1, 1, 1};
  }
}

}  // namespace orb::content
