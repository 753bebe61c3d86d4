#include "examyear/app/Boot.h"

#include "engine/app/App.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Scene.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/data/DataManager.h"
#include "examyear/debug/DOG.h"
#include "examyear/debug/DebugConsole.h"
#include "examyear/debug/GameDebug.h"
#include "examyear/exam/Mission_ExamEnd.h"
#include "examyear/exam/Mission_School.h"
#include "examyear/exam/Window_ExamProgress.h"
#include "examyear/exam/Window_ExamReady.h"
#include "examyear/exam/Window_Graduate.h"
#include "examyear/exam/Window_Highscore.h"
#include "examyear/game/Mission_Game.h"
#include "examyear/modes/Window_MessageCard.h"
#include "examyear/modes/Window_Piles.h"
#include "examyear/modes/Window_TaskPlan.h"
#include "examyear/run/GameData.h"
#include "examyear/screens/Controller_Title.h"
#include "examyear/screens/Mission_AdDeclaration.h"
#include "examyear/screens/Mission_Declaration.h"
#include "examyear/screens/Mission_Logo.h"
#include "examyear/screens/Mission_Start.h"
#include "examyear/screens/Mission_Title.h"
#include "examyear/screens/Window_MessagePrivacy.h"
#include "examyear/screens/Window_Profiles.h"
#include "examyear/services/AntiAddictionGate.h"
#include "examyear/shell/BackKey.h"
#include "examyear/shell/Backdrop.h"
#include "examyear/shell/Fixed_Home.h"
#include "examyear/shell/Fixed_Inventory.h"
#include "examyear/shell/Fixed_Mansion.h"
#include "examyear/shell/Fixed_Operation.h"
#include "examyear/shell/Fixed_OperationSearch.h"
#include "examyear/shell/Overlay_Loading.h"
#include "examyear/shell/Overlay_Log.h"
#include "examyear/shell/Overlay_Message.h"
#include "examyear/shell/Overlay_TopMid.h"
#include "examyear/shell/Project.h"
#include "examyear/shell/Window_Ensure.h"
#include "examyear/shell/Window_Inform.h"
#include "examyear/shell/Window_Message.h"
#include "examyear/shell/Window_Sample.h"
#include "examyear/shell/Window_Setting.h"
#include "examyear/tutorial/Mission_Tutorial.h"
#include "examyear/ui/HotAirMaterial.h"

namespace {

// [SECTION] The parts list: every element of the game, by layer. A new
// screen, window, overlay or bar is one line here.
using RegisterFn = void (*)();
constexpr RegisterFn kParts[] = {
    // ui: the draw effects layouts name ("UIHotAir")
    &HotAirMaterial::Register,
    // shell: the layer hierarchy, the standard windows, overlays and bars
    &Project::RegisterLayout,
    &Window_Inform::RegisterLayout,
    &Window_Message::RegisterLayout,
    &Window_Ensure::RegisterLayout,
    &Window_Setting::RegisterLayout,
    &Window_Sample::RegisterLayout,
    &Overlay_Log::RegisterLayout,
    &Overlay_Loading::RegisterLayout,
    &Overlay_Message::RegisterLayout,
    &Overlay_TopMid::RegisterLayout,
    &Fixed_Operation::RegisterLayout,
    &Fixed_OperationSearch::RegisterLayout,
    &Fixed_Inventory::RegisterLayout,
    &Fixed_Home::RegisterLayout,
    &Fixed_Mansion::RegisterLayout,
    // modes: the windows of the game table
    &Window_MessageCard::RegisterLayout,
    &Window_Piles::RegisterLayout,
    &Window_TaskPlan::RegisterLayout,
    // game: the game screen (its deal modes are built with it)
    &Mission_Game::RegisterLayout,
    // exam: the exam end, the school list, the certificate and the record
    &Window_ExamReady::RegisterLayout,
    &Window_ExamProgress::RegisterLayout,
    &Mission_ExamEnd::RegisterLayout,
    &Mission_School::RegisterLayout,
    &Window_Graduate::RegisterLayout,
    &Window_Highscore::RegisterLayout,
    // tutorial: the tutorial screen (its deal modes are built with it)
    &Mission_Tutorial::RegisterLayout,
    // screens: the opening screens, the title and the player set-up
    &Mission_Logo::RegisterLayout,
    &Mission_AdDeclaration::RegisterLayout,
    &Mission_Declaration::RegisterLayout,
    &Mission_Title::RegisterLayout,
    &Window_MessagePrivacy::RegisterLayout,
    &Mission_Start::RegisterLayout,
    &Window_Profiles::RegisterLayout,
};

}  // namespace

void RegisterGameLayouts() {
  for (RegisterFn part : kParts) part();
  // "返回标题" of the settings window tells the play-time service that the
  // player left (the shell cannot reach the service itself).
  Window_Setting::SetLeaveGameHandler(&AntiAddictionGate::LeaveGame);
}

std::vector<GameManager::StartupStep> GameStartupSteps(const BootOptions& options) {
  std::vector<GameManager::StartupStep> steps;
  if (options.project) steps.push_back({"project", &Project::LoadProject});
  if (options.data && options.save) {
    steps.push_back({"save folder", [](GameManager&) { DataManager::CheckSavefileDir(); }});
    steps.push_back({"data", [](GameManager&) { GameData::s()->Init(); }});
  } else if (options.data) {
    steps.push_back({"data", [](GameManager&) { GameData::s()->InitTables(); }});
  }
  if (options.audio) steps.push_back({"audio", [](GameManager&) { UIAudioManager::s()->Init(); }});
  if (options.openFirstScreen) steps.push_back({"first screen", [open = options.openFirstScreen](GameManager&) { open(); }});
  return steps;
}

GameManager* CreateGameRoot(engine::View* parent, const BootOptions& options) {
  engine::View* rootView = parent->CreateChild("GameManager");
  rootView->Rect().Stretch();
  GameManager* root = rootView->AddComponent<GameManager>();
  if (!root->RunStartup(GameStartupSteps(options))) return nullptr;
  return root;
}

GameManager* BootGame(engine::App& app, std::function<void()> openFirstScreen) {
  RegisterGameLayouts();
  // Transfers in flight are moved on every frame, so the loop does not sleep.
  app.AddFrameService("net", [] {
    engine::HttpClient& http = engine::HttpClient::s();
    http.Pump();
    if (http.Pending() > 0) engine::App::RequestFrame();
  });
  BackKey::Install();
  app.SetBackdrop(&Backdrop::Draw);
  BootOptions options;
  options.openFirstScreen = std::move(openFirstScreen);
  // A failed start-up is logged once, by the step that stopped it.
  GameManager* root = CreateGameRoot(app.GetScene().Root(), options);
  if (root) InstallDebugConsole(app, *root);
  return root;
}

DebugConsole* InstallDebugConsole(engine::App& app, GameManager& root) {
  DebugConsole* console = root.GetView()->GetOrAddComponent<DebugConsole>();
  GameDebug::Register();
  console->Install(app, GameDebug::Texts());
  // The title's first page is the main page, as with the key.
  Controller_Title::SetDebugHandler([] { DOG::IsDebug(true); });
  return console;
}
