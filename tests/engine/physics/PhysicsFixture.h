#pragma once
// An engine with a physics world, frames of exactly one physics step, and objects that write the
// contacts they hear of into a journal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/EngineFixture.h"

namespace orb::test {

using Journal = std::vector<std::string>;

// Notes "receiver<-other" (with ":tag" when the other is tagged), then runs `react`.
class ContactLog : public Behaviour {
  ORB_COMPONENT(ContactLog)
 public:
  explicit ContactLog(Journal* journal = nullptr) : journal_(journal) {}
  std::function<void(GameObject& self, GameObject& other)> react;
  void OnContact(GameObject& other) override {
    if (journal_) {
      std::string line = gameObject().name() + "<-" + other.name();
      if (other.tag() != "Untagged") line += ":" + other.tag();
      journal_->push_back(line);
    }
    if (react) react(gameObject(), other);
  }

 private:
  Journal* journal_;
};

class PhysicsTest : public EngineTest {
 protected:
  // Frames of one physics step each.
  void steps(int n) {
    for (int i = 0; i < n; ++i)
      engine.runFrame(engine.time.fixedDeltaTime);
  }

  GameObject& at(const char* name, const Vector3& position) {
    GameObject& o = scene.create(name);
    o.transform().setPosition(position);
    return o;
  }
  GameObject& box(const char* name, const Vector3& position, const Vector3& size = Vector3(1)) {
    GameObject& o = at(name, position);
    o.add<BoxCollider>(size);
    return o;
  }
  GameObject& ball(const char* name, const Vector3& position, float radius = 0.5f,
                   bool kinematic = true) {
    GameObject& o = at(name, position);
    Rigidbody::Settings s;
    s.kinematic = kinematic;
    o.add<Rigidbody>(s);
    o.add<SphereCollider>(radius);
    return o;
  }
  // A unit box "Wall" below a "Holder" at the origin (scaling the holder scales the wall's faces,
  // at +-0.5 times its scale); returns the wall.
  GameObject& heldWall() {
    GameObject& wall = scene.create("Wall", at("Holder", {0, 0, 0}));
    wall.add<BoxCollider>(Vector3(1));
    return wall;
  }
  ContactLog& listen(GameObject& o) { return o.add<ContactLog>(&journal); }
  Rigidbody& body(GameObject& o) { return *o.get<Rigidbody>(); }

  PhysicsWorld& physics = engine.addSystem<PhysicsWorld>();
  Journal journal;
};

}  // namespace orb::test
