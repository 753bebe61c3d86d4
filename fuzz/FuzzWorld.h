#pragma once
// A small world for the bodies that read the data service: a scene whose
// root view carries a GameManager that runs no start-up, with the shipped
// tables asked for. Made per input, so no state outlives it (the replay test
// runs the bodies between other tests' worlds).
#include <string_view>

#include "FuzzTargets.h"
#include "engine/scene/Scene.h"
#include "examyear/core/GameManager.h"
#include "examyear/data/DataError.h"
#include "examyear/data/DataRecords.h"

struct FuzzWorld {
  engine::Scene scene;
  GameManager* root = nullptr;

  FuzzWorld() { root = scene.Root()->AddComponent<GameManager>(); }

  // The shipped table of type T (empty when it does not load).
  template <class T>
  const Datafile<T>& Shipped() {
    auto table = std::make_unique<Datafile<T>>(LowerTypeName<T>());
    try {
      table->LoadFromText(FuzzShippedTable(LowerTypeName<T>()));
    } catch (const DataError&) {
    }
    return root->AddData(std::move(table));
  }
};
