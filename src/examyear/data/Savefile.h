#pragma once
// Savefile<T>: one save file, "<Name>.json" in the save folder, with its one
// record `Data` in memory. Screens change Data in place and call Save().
#include <string>

#include "engine/log/Log.h"
#include "examyear/data/DataManager.h"

// The interface of a save file, as the root's registry holds it.
class ISave {
 public:
  virtual ~ISave() = default;
  virtual void SetID(const std::string& id) = 0;
  virtual void SetFiletime(const std::string& time) = 0;
  virtual void SetBackup(bool state) = 0;
  virtual void SetVersion(int version) = 0;
  virtual const std::string& Name() const = 0;
  virtual bool Save() = 0;
  virtual void Load() = 0;
};

template <class T>
class Savefile : public ISave {
 public:
  explicit Savefile(std::string name) {
    if (name.empty())
      engine::Log::Error("The savefile name is empty ");
    else
      m_name = std::move(name);
  }

  T Data{};

  void SetID(const std::string& id) override { Data.user_id = id; }
  void SetFiletime(const std::string& time) override { Data.fileTime = time; }
  void SetBackup(bool state) override { Data.backup = state; }
  void SetVersion(int version) override { Data.version = version; }
  const std::string& Name() const override { return m_name; }
  // False when the write failed (an error line names the reason).
  bool Save() override { return DataManager::Save<T>(Data, m_name + ".json"); }
  void Load() override { Data = DataManager::Load<T>(m_name + ".json"); }

 private:
  std::string m_name;
};
