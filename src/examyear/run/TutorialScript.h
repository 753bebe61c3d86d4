#pragma once
// TutorialScript: what the tutorial run deals, shared by the tutorial's
// controller (which deals it) and the content check (which holds the data
// tables to it):
// - the five scripted lists of nodes 1 to 5, in order (ids "Res_" are
//   resource cards, "BT_" buff cards); list 5 also takes six generated
//   resource cards;
// - the tutorial's deal-mode views: their mode id (the Data_Mode record and
//   the time nodes' `mode`), the name of the view (the key of its hint in
//   Data_Vocab) and its slot count;
// - the closing mode "endtuto".
// The tutorial's node n is described by the time node record n + 48.
#include <string>
#include <string_view>
#include <vector>

class TutorialScript {
 public:
  static constexpr int TNODE_DISTANCE = 48;
  static constexpr int LIST_COUNT = 5;
  // The generated resource cards added to list 5.
  static constexpr int GENERATED_IN_LAST_LIST = 6;
  // The tutorial holds and shows only these.
  static constexpr int RESOURCE_COUNT = 3;
  static constexpr std::string_view FIRST_MODE = "tutorial";
  static constexpr std::string_view CLOSING_MODE = "endtuto";
  static constexpr std::string_view CLOSING_VIEW = "ModeEndTuto";

  struct View {
    std::string_view modeID;
    std::string_view viewName;
    int slots;
  };
  // The dealing views, the first one (node 1's) first.
  static constexpr View Views[] = {
      {"tutorial", "ModeTutorial", 3},        {"tutorial_buff", "ModeTutorialBuff", 6},
      {"tutorial_res", "ModeTutorialRes", 6}, {"tutorial_set", "ModeTutorialSet", 3},
      {"tutorial_mix", "ModeTutorialMix", 9},
  };

  // The ids of list n (1 to 5), without the generated cards; empty for other n.
  static std::vector<std::string> ListIds(int n);
  // The view of a dealing mode id, or null.
  static const View* FindView(std::string_view modeID);
  // The time node record of the tutorial's node n ("Tnode_" + (n + 48)).
  static std::string NodeRecordId(int n);
  // "Res_0001" ... "Res_0003".
  static std::vector<std::string> ResourceIds();
};
