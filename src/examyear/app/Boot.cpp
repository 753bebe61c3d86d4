#include "examyear/app/Boot.h"

#include "engine/app/App.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Scene.h"
#include "examyear/core/GameManager.h"
#include "examyear/shell/Project.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/modes/Panel_Mode.h"
#include "examyear/shell/ShellKit.h"

void RegisterGameLayouts() {
  Project::RegisterLayout();
  ShellKit::RegisterStandardElements();
  Panel_Mode::InstallInGameScreen();  // the deal modes on the game screen, the pile window
}

GameManager* BootGame(engine::App& app, std::function<void()> openFirstScreen) {
  RegisterGameLayouts();
  Project::InstallStartupStep();
  UIAudioManager::InstallStartupStep();
  GameManager::Startup().openFirstScreen = std::move(openFirstScreen);
  app.AddFrameService("net", [] { engine::HttpClient::s().Pump(); });
  GameManager::SetRunStartup(true);

  engine::View* rootView = app.GetScene().Root()->CreateChild("GameManager");
  rootView->Rect().Stretch();
  GameManager* root = rootView->AddComponent<GameManager>();
  if (!root->StartupOk()) {
    engine::Log::Error("[GameManager] start-up stopped: " + root->StartupError());
    return nullptr;
  }
  return root;
}
