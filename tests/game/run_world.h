#pragma once
// A small world for rule tests: a scene whose root view carries a
// GameManager that runs no start-up, with tables given as JSON text.
#include <memory>
#include <string_view>

#include "engine/scene/Scene.h"
#include "examyear/run/GameData.h"
#include "examyear/core/GameManager.h"
#include "examyear/run/INavigation.h"

struct RulesWorld {
  engine::Scene scene;
  GameManager* root = nullptr;

  RulesWorld() {
    root = scene.Root()->AddComponent<GameManager>();
  }

  template <class T>
  Datafile<T>& Table(std::string_view json) {
    auto table = std::make_unique<Datafile<T>>(LowerTypeName<T>());
    table->LoadFromText(json);
    return root->AddData(std::move(table));
  }
  GameStatus& Status() { return GameData::Status(); }
};

// Counts the refreshes that run-state operations ask for.
struct CountingNavigation : INavigation {
  int refreshes = 0;
  CountingNavigation() { Navigation::Register(this); }
  ~CountingNavigation() override { Navigation::Unregister(this); }
  void RefreshCurrent() override { ++refreshes; }
};
