/*
 * Closes the tutorial with a celebration and leads from there into a real run. Create builds the
 * diploma, a stopped star emitter and one button; Refresh starts the stars and the victory sound,
 * and the button runs GotoGame. That method saves the finished flag before it calls the start
 * screen, and falls back to a default run if no screen comes back. The emitter is shared through
 * ref_particle, and a null handle is skipped.
 */
#include "examyear/tutorial/ModeEndTuto.h"

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/scene/View.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Particles.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/data/SaveRecords.h"
#include "examyear/game/DefaultRun.h"
#include "examyear/modes/ModeLayout.h"
#include "examyear/run/GameData.h"
#include "examyear/run/TutorialScript.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/tutorial/ITutorialHandOver.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"

void ModeEndTuto::Refresh() {
  // ModeBase::Refresh is not called, so none of the base's dealing runs for this view.
  if (engine::Particles* p = ref_particle.Get()) p->Play();
  UIAudioManager::s()->PlayMusic(false);
  UIAudioManager::PlaySound("Victory");
}

void ModeEndTuto::StopParticles() {
  if (engine::Particles* p = ref_particle.Get()) p->Stop();
}

void ModeEndTuto::DealPiles() { StopParticles(); }

void ModeEndTuto::GotoGame() {
  StopParticles();
  Savefile<Save_Status>& save = GameData::GetSave<Save_Status>();
  save.Data.record_tutorial = true;
  // A failed save is only logged: the flag stays set in memory and the player still moves on.
  if (!save.Save()) engine::Log::Error("[ModeEndTuto.GotoGame] the finished tutorial could not be saved.");
  UIAudioManager::s()->StopAllSounds();
  MissionBase* start = MissionDirector::s()->Call(START_SCREEN);
  if (!start) {
    engine::Log::Warning("[ModeEndTuto.GotoGame] no start screen; a run with a default student instead.");
    StartDefaultRun();
    return;
  }
  // A start screen that does not implement the interface is still shown; it just isn't told where
  // the player came from.
  if (auto* handOver = dynamic_cast<ITutorialHandOver*>(start)) handOver->TakeOverFromTutorial();
}

namespace {
// Gold stars falling over the whole screen like confetti, from just above
// its top edge (the mode view's top lies 540 below it), with a burst as the
// mode appears.
engine::Particles* BuildCelebration(engine::View* parent) {
  // Anchored to the view's top centre. With the screen edge 540 above that point, a y of 580 puts
  // the emitter 40 beyond the edge, so stars appear out of sight.
  engine::View* v = ShellKit::Place(parent, "Celebration", {0.5f, 1}, {0, 0}, {0, 580});
  auto* p = v->AddComponent<engine::Particles>();
  p->Stop();  // plays when the mode is reached
  p->sprite = engine::Assets::Sprite("Textures/UI/particle_star");
  p->rate = 36;
  p->bursts = {{0, 40}};
  p->duration = 4;
  p->loop = true;
  // Leaves room for the opening burst: 36 stars a second living 3.1 s on average keep about 112
  // alive, and 40 more make about 152.
  p->maxParticles = 160;
  p->lifetimeMin = 2.6f;
  p->lifetimeMax = 3.6f;
  p->speedMin = 120;
  p->speedMax = 320;
  p->angle = -90;
  p->spread = 50;
  p->gravity = {0, -160};
  p->spinMin = -200;
  p->spinMax = 200;
  p->emitterSize = {1080, 20};
  p->startSize = 44;
  p->endSize = 22;
  p->startColor = engine::Color::White();
  // Only alpha drops to 0, so the stars fade out without changing colour.
  p->endColor = {1, 1, 1, 0};
  return p;
}
}  // namespace

ModeEndTuto* ModeEndTuto::Create(engine::View* parent) {
  engine::View* v = parent->CreateChild(std::string(TypeName));
  ModeEndTuto* mode = v->AddComponent<ModeEndTuto>();
  mode->m_modeName = std::string(TutorialScript::CLOSING_MODE);
  // Zero slots, since this view deals no cards.
  ModeLayout::BuildFrame(parent, mode, std::string(TypeName), 0);
  // The diploma shows the mode's name and words itself.
  if (engine::View* title = mode->GetView()->Find("Title")) title->SetActive(false);

  // The diploma: the game's emblem on a paper panel, the mode's words.
  engine::View* content = ShellKit::Place(mode->ref_cardArea.Get(), "Content", {0.5f, 0.5f}, {760, 860});
  ShellKit::AddSliced(content, "Textures/UI/panel", 64, 64, 64, 76);
  engine::View* glow = ShellKit::Place(content, "Glow", {0.5f, 1}, {460, 460}, {0, -40});
  ShellKit::AddImage(glow, "Textures/UI/award_glow")->preserveAspect = true;
  engine::View* picture = ShellKit::Place(content, "Picture", {0.5f, 1}, {340, 340}, {0, -100});
  ShellKit::AddImage(picture, "Textures/UI/logo")->preserveAspect = true;
  // Null when the table has no record for this mode; the title and caption then stay empty.
  const Data_Mode* data = GameData::GetData<Data_Mode>().Dict.find(mode->m_modeName);
  // Bears the same name as the frame's hidden title, which was looked up before this one was
  // created.
  engine::View* title = ShellKit::Place(content, "Title", {0.5f, 0}, {660, 80}, {0, 250});
  ShellKit::AddLabel(title, data ? data->name : "", TypeScale::Title, Palette::Ink, engine::TextAlign::MiddleCenter,
                     true);
  engine::View* line = ShellKit::Place(content, "Line", {0.5f, 0}, {640, 180}, {0, 60});
  engine::Label* text = ShellKit::AddLabel(line, data ? data->caption : "", TypeScale::Body, Palette::InkSoft,
                                           engine::TextAlign::MiddleCenter);
  text->wrap = true;

  mode->ref_particle = BuildCelebration(mode->GetView());

  ShellKit::KitButton go = ShellKit::AddButton(mode->ref_buttonArea.Get(), "ButtonGame", ShellKit::ButtonStyle::Primary,
                                               {0.5f, 0.5f}, {460, 130}, {0, 0}, "");
  mode->ref_buttonText = go.label;
  go.button->onClick.Add(ShellKit::Call(mode, &ModeEndTuto::GotoGame));
  return mode;
}
