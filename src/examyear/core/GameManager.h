#pragma once
// GameManager: the root component, alive from the first scene to the end of
// the process. It runs the start-up sequence, keeps the registry of data
// tables and save files (keyed by the lower-case record type name) and three
// blackboard maps.
//
// Creating it (Awake) only sets s(). Start-up is the list of steps the
// program's parts list hands to RunStartup (app/Boot.cpp: the project, the
// save folder, the data service, audio, the first screen); tests run the
// steps their world needs. A step that throws DataError (a table missing or
// broken) stops start-up: the later steps do not run, and StartupError()
// names the table and what is wrong.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/View.h"
#include "examyear/data/DataError.h"
#include "examyear/data/Datafile.h"
#include "examyear/data/Savefile.h"

class GameManager : public engine::Component {
 public:
  static constexpr std::string_view PATH = "Prefabs/";
  static constexpr std::string_view CAMERA_ROOT = "Camera";
  static constexpr std::string_view PROJECT_ROOT = "Project";

  // The one root; null before it is created and after it is destroyed.
  static GameManager* s() { return m_s.Get(); }

  // One step of start-up, named for the log.
  struct StartupStep {
    std::string name;
    std::function<void(GameManager&)> run;
  };
  // Runs the steps in order until one throws DataError; true when all ran.
  bool RunStartup(const std::vector<StartupStep>& steps);

  bool StartupOk() const { return m_startupError.empty(); }
  const std::string& StartupError() const { return m_startupError; }

  // [SECTION] Canvas and screen
  engine::Handle<engine::View> Canvas;  // the project's rectangle, set by the project step
  engine::Vec2 ScreenSize() const;
  // The UI scaler's match factor for a screen of width x height pixels:
  // 1 (match height) above a ratio of 0.6, 0 (match width) below 0.5, and the
  // authored factor from 0.5 to 0.6 inclusive.
  static float CheckScreen(int width, int height, float authoredMatch);

  // [SECTION] Blackboards
  std::map<std::string, int> Numbers;
  std::map<std::string, bool> Toggles;
  std::map<std::string, std::string> Texts;
  // True when every keys[i] is in Texts with exactly values[i].
  bool MatchTexts(const std::vector<std::string>& keys, const std::vector<std::string>& values) const;

  // [SECTION] Registry
  // Loads the table of T and enters it; throws DataError when the table is
  // missing or broken, or T is registered already.
  template <class T>
  Datafile<T>& Register_Data() {
    auto table = std::make_unique<Datafile<T>>(LowerTypeName<T>());
    table->Load();
    return AddData(std::move(table));
  }
  // Enters a table that is loaded already (tests and tools build their own).
  template <class T>
  Datafile<T>& AddData(std::unique_ptr<Datafile<T>> table) {
    std::string name = LowerTypeName<T>();
    if (m_datafiles.count(name)) throw DataError("[GameManager.Register_Data] table " + name + " is registered twice");
    auto& slot = m_datafiles[name];
    slot = std::move(table);
    return static_cast<Datafile<T>&>(*slot);
  }
  template <class T>
  Datafile<T>& FindData() const {
    std::string name = LowerTypeName<T>();
    auto it = m_datafiles.find(name);
    if (it == m_datafiles.end()) throw DataError("[GameManager.FindData] no table " + name + " is registered");
    return static_cast<Datafile<T>&>(*it->second);
  }
  template <class T>
  bool HasData() const {
    return m_datafiles.count(LowerTypeName<T>()) != 0;
  }
  template <class T>
  Savefile<T>& Register_Save() {
    std::string name = LowerTypeName<T>();
    if (m_savefiles.count(name)) throw DataError("[GameManager.Register_Save] save file " + name + " is registered twice");
    auto file = std::make_unique<Savefile<T>>(name);
    file->Load();
    auto& slot = m_savefiles[name];
    slot = std::move(file);
    return static_cast<Savefile<T>&>(*slot);
  }
  template <class T>
  Savefile<T>& FindSave() const {
    std::string name = LowerTypeName<T>();
    auto it = m_savefiles.find(name);
    if (it == m_savefiles.end()) throw DataError("[GameManager.FindSave] no save file " + name + " is registered");
    return static_cast<Savefile<T>&>(*it->second);
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Handle<GameManager> m_s;
  std::map<std::string, std::unique_ptr<IData>> m_datafiles;
  std::map<std::string, std::unique_ptr<ISave>> m_savefiles;
  std::string m_startupError;
};
