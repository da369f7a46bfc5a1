// The world's own step passes (StepWorld, Solver) skip work that would give the same bits: beside
// Bullet's own world and solver, the same bodies under the same pushes must come out of every step
// with the same bits.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Bits.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace orb::test {
namespace {

// A Bullet world with a floor and a few boxes of uneven inertia (so a spinning one has a
// gyroscopic term): flying apart, spinning, falling asleep on the floor, two that only Bullet's own
// solver may take (no entry; an explicit gyroscopic term), and a kinematic one that code slides
// along the floor into the sleeping one.
struct Rig {
  explicit Rig(bool ours) {
    if (ours) {
      dispatcher = std::make_unique<physics::PairDispatcher>(&config);
      solver = std::make_unique<physics::Solver>();
      world = std::make_unique<physics::StepWorld>(dispatcher.get(), &broadphase, solver.get(),
                                                   &config);
    } else {
      dispatcher = std::make_unique<btCollisionDispatcher>(&config);
      solver = std::make_unique<btSequentialImpulseConstraintSolver>();
      world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, solver.get(),
                                                        &config);
    }
    btTransform at = btTransform::getIdentity();
    floorBody = std::make_unique<btRigidBody>(0.0f, nullptr, &floor);
    floorBody->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(-20, -1, 0)));
    world->addRigidBody(floorBody.get());
    auto add = [&](btVector3 position, btVector3 velocity, btVector3 spin, bool entry) {
      btVector3 inertia;
      box.calculateLocalInertia(3.0f, inertia);
      auto& b = bodies.emplace_back(std::make_unique<btRigidBody>(3.0f, nullptr, &box, inertia));
      at.setOrigin(position);
      at.setRotation(btQuaternion(btVector3(1, 2, 3).normalized(), 0.4f));
      b->setWorldTransform(at);
      b->setLinearVelocity(velocity);
      b->setAngularVelocity(spin);
      b->setActivationState(DISABLE_DEACTIVATION);
      if (entry) b->setUserPointer(entries.emplace_back(std::make_unique<physics::Entry>()).get());
      world->addRigidBody(b.get());
    };
    add({0, 50, 0}, {-0.0f, 0, 3}, {0, 0, 0}, true);       // flies, held (below)
    add({20, 50, 0}, {1, 0, -0.0f}, {0.3f, 2, -1}, true);  // flies spinning
    add({-20, 2, 0}, {0, 0, 0}, {0, 1, 0}, true);          // falls onto the floor and rests
    bodies.back()->forceActivationState(ACTIVE_TAG);       // and falls asleep there
    add({40, 50, 0}, {0, 0, 0}, {1, 1, 0}, false);
    add({-40, 50, 0}, {0, 0, 0}, {0, 1, 1}, true);
    bodies.back()->setFlags(BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT);
    auto& slider = bodies.emplace_back(std::make_unique<btRigidBody>(0.0f, nullptr, &box));
    slider->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    slider->setActivationState(DISABLE_DEACTIVATION);
    slider->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(-28, 0.5f, 1.5f)));
    slider->setUserPointer(entries.emplace_back(std::make_unique<physics::Entry>()).get());
    world->addRigidBody(slider.get(), 1, -1);  // it touches the floor as well
  }
  ~Rig() {
    for (auto& b : bodies)
      world->removeRigidBody(b.get());
    world->removeRigidBody(floorBody.get());
  }

  btDefaultCollisionConfiguration config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  btDbvtBroadphase broadphase;
  std::unique_ptr<btConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  btBoxShape box{btVector3(0.5f, 1.0f, 2.0f)};
  btBoxShape floor{btVector3(5, 1, 5)};  // below the falling box alone
  std::unique_ptr<btRigidBody> floorBody;
  std::vector<std::unique_ptr<physics::Entry>> entries;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
};

TEST(StepWorld, BodiesWithAndWithoutContactsStepToBulletsBits) {
  Rig bullet(false);
  Rig ours(true);
  bool touched = false, slept = false;
  for (int step = 0; step < 300; ++step) {
    // pushes and turns now and then, a new mass (so a new inertia) and a new step length mid-way
    const float seconds = step < 120 ? 1.0f / 60.0f : 1.0f / 50.0f;
    for (Rig* rig : {&bullet, &ours}) {
      if (step % 7 == 0) rig->bodies[0]->applyCentralForce(btVector3(3, 0, -1));
      if (step % 11 == 0) rig->bodies[1]->applyTorque(btVector3(0.5f, -2, 0));
      // the first box is held in a turn by code, turned on every tenth step, so its gyroscopic
      // term and its next turn must follow its turn, spin, inertia and the step; it starts to
      // spin mid-way
      btTransform held = rig->bodies[0]->getWorldTransform();
      held.setRotation(btQuaternion(btVector3(0, 1, 1).normalized(), 0.1f * float(step / 10)));
      rig->bodies[0]->setWorldTransform(held);
      if (step == 60) rig->bodies[0]->applyTorqueImpulse(btVector3(0, 0.2f, 0.1f));
      if (step == 150) {
        btVector3 inertia;
        rig->box.calculateLocalInertia(5.0f, inertia);
        rig->bodies[0]->setMassProps(5.0f, inertia);
        rig->bodies[0]->updateInertiaTensor();
      }
      if (step >= 200) {
        btTransform slid = rig->bodies[5]->getWorldTransform();
        slid.getOrigin() += btVector3(0.1f, 0, 0);
        rig->bodies[5]->setWorldTransform(slid);
      }
      rig->world->stepSimulation(seconds, 0);
    }
    slept = slept || ours.bodies[2]->getActivationState() == ISLAND_SLEEPING;
    for (int m = 0; m < ours.dispatcher->getNumManifolds(); ++m)
      touched = touched || ours.dispatcher->getManifoldByIndexInternal(m)->getNumContacts() > 0;
    for (std::size_t i = 0; i < bullet.bodies.size(); ++i) {
      const btRigidBody& want = *bullet.bodies[i];
      const btRigidBody& got = *ours.bodies[i];
      SCOPED_TRACE(::testing::Message() << "step " << step << ", body " << i);
      ASSERT_TRUE(sameBits(want.getWorldTransform(), got.getWorldTransform()));
      ASSERT_TRUE(sameBits(want.getLinearVelocity(), got.getLinearVelocity()));
      ASSERT_TRUE(sameBits(want.getAngularVelocity(), got.getAngularVelocity()));
      ASSERT_EQ(want.getUpdateRevisionInternal(), got.getUpdateRevisionInternal());
    }
  }
  // both ways were taken: the flying boxes on their own, the falling one's contacts by Bullet
  EXPECT_TRUE(ours.entries[0]->recall.gyroKnown);
  EXPECT_TRUE(ours.entries[1]->recall.gyroKnown);
  EXPECT_TRUE(touched);
  EXPECT_TRUE(slept);  // and the slider woke it again
  EXPECT_EQ(ours.bodies[2]->getActivationState(), ACTIVE_TAG);
}

}  // namespace
}  // namespace orb::test
