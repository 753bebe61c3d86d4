#pragma once
// ContentCheck: every constraint the rules place on the data tables, checked
// at once so that a content fault stops start-up with the table, the record
// id and the field named, not deep inside a frame.
//
// Checked: consecutive ids from 0001 (resources, time nodes), the ids the
// code names (ranks, lists, requests, modes, tutorial buffs), every id that a
// record refers to, rule names, the resource fields each rule needs (held ids
// or empty text, never omitted), the tutorial's scripted lists against its
// mode, at least two tasks, timelines covering the run's and the tutorial's
// nodes, at least ten schools for every star grade the exam can give, card-text
// templates, every audio key the game plays, a star picture and a name for
// every grade the exam gives, rank ranges that can be drawn from, unique
// province names, and the exam's score distribution (shares >= 0, summing
// to at most one).
#include <optional>
#include <string>
#include <vector>

#include "examyear/data/DataRecords.h"
#include "examyear/data/Datafile.h"
#include "examyear/run/ScoreCurve.h"

class GameManager;

namespace ContentCheck {

struct Issue {
  std::string table;
  std::string id;     // empty when the fault is the table's as a whole
  std::string field;  // empty when it is the record's as a whole
  std::string message;
  std::string ToText() const;
};

struct Report {
  std::vector<Issue> issues;
  bool Ok() const { return issues.empty(); }
  std::string ToText() const;  // one line per issue
  // True when some issue names this table, id and field (tests).
  bool Has(const std::string& table, const std::string& id, const std::string& field) const;
};

struct Tables {
  const Datafile<Audio_BGM>* bgm = nullptr;
  const Datafile<Audio_SE>* se = nullptr;
  const Datafile<Data_Vocab>* vocab = nullptr;
  const Datafile<Data_Surname>* surname = nullptr;
  const Datafile<Data_Profile>* profile = nullptr;
  const Datafile<Data_Province>* province = nullptr;
  const Datafile<Data_Request>* request = nullptr;
  const Datafile<Data_Mode>* mode = nullptr;
  const Datafile<Data_Res>* res = nullptr;
  const Datafile<Data_TimeNode>* timenode = nullptr;
  const Datafile<Data_TimeLine>* timeline = nullptr;
  const Datafile<Data_Buff>* buff = nullptr;
  const Datafile<Data_Effect>* effect = nullptr;
  const Datafile<Data_Task>* task = nullptr;
  const Datafile<Data_Rank>* rank = nullptr;
  const Datafile<UnivCfg_Univ>* univ = nullptr;
  // The exam's score distribution; the settings' when unset.
  std::optional<ScoreCurve> curve;

  // The tables registered on the root (every one must be).
  static Tables FromRegistry(const GameManager& root);
};

Report Check(const Tables& tables);

// Loads the sixteen tables from the resource folders and checks them.
// Load failures are reported as issues of their table.
Report LoadAndCheck();

}  // namespace ContentCheck

// The program's --check-content command: prints the result and returns the
// exit code (0 when the content is sound, 1 otherwise).
int RunContentCheckCommand();
