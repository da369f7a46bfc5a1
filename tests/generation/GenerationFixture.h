#pragma once
// A fresh engine per test with a quiet log, a body template that records the scale it wakes
// with, and a one-rule placement list to start from.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "config/ObjectPlacingList.h"
#include "engine/core/Log.h"
#include "engine/core/Rng.h"
#include "engine/frame/Engine.h"
#include "engine/scene/Scene.h"

namespace orb::test {

// Records the local scale its object has when its creation hooks run.
class ScaleProbe : public Behaviour {
  ORB_COMPONENT(ScaleProbe)
 public:
  Vector3 scaleAtAwake{-1.0f};
  Vector3 scaleAtStart{-1.0f};
  void Awake() override { scaleAtAwake = transform().localScale(); }
  void Start() override { scaleAtStart = transform().localScale(); }
};

class GenerationTest : public ::testing::Test {
 protected:
  GenerationTest() {
    Log::setEchoToStderr(false);
    Log::clear();
    Random::seed(12345);
    GameObject& body = scene.createTemplate("Body");
    body.add<ScaleProbe>();
    scene.createTemplate("Model", body);
    scene.registerTemplate("Body", body);
    bodyTemplate = body.ref();
  }
  ~GenerationTest() override { Log::setEchoToStderr(true); }

  void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i)
      engine.runFrame(dt);
  }

  // In play at every score from 0, not scalable, a few bodies per 10 x 10 chunk.
  ObjectData rule(const char* name = "Body") const {
    ObjectData r;
    r.nombre = name;
    r.minScoreToAppear = 0;
    r.maxScoreToAppear = 1000;
    r.appearInfinitely = true;
    r.generationMode = ObjectData::GenerationMode::PDS;
    r.typeOfStelarObject = ObjectData::TypeOfStelarObject::SingleAstroObject;
    r.objectParent = bodyTemplate;
    r.radius = 3.0f;
    r.minRadius = 1.0f;
    r.rejectionSamples = 30;
    r.initialScale = 1.0f;
    r.minScale = 0.1f;
    return r;
  }

  static std::shared_ptr<ObjectPlacingList> listOf(std::vector<ObjectData> rules) {
    auto list = std::make_shared<ObjectPlacingList>();
    list->objectsSettings = std::move(rules);
    return list;
  }

  Engine engine;
  Scene& scene = engine.scene;
  Ref<GameObject> bodyTemplate;
};

}  // namespace orb::test
