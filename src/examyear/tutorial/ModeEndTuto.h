#pragma once
// ModeEndTuto: the tutorial's closing mode ("endtuto"). It deals no table;
// when it becomes current (and at each later tutorial refresh) the
// celebration's particles play, the music stops and "Victory" sounds. Its
// button (GotoGame) records the finished tutorial in the save file and hands
// the player to the start screen for a real run.
//
// The start screen lives in a folder above the tutorial: it is opened by its
// registry name, "Mission_Start", on top of the tutorial (Call) and, as an
// ITutorialHandOver, told that the player comes from the tutorial's end.
// Where it is missing (its layout not registered: logged and refused) the
// player goes straight into a run with a default student (StartDefaultRun).
#include <string_view>

#include "engine/scene/Object.h"
#include "examyear/modes/ModeBase.h"

namespace engine {
class Particles;
}

class Controller_Tutorial;

class ModeEndTuto : public ModeBase {
 public:
  static constexpr std::string_view TypeName = "ModeEndTuto";
  static constexpr std::string_view START_SCREEN = "Mission_Start";

  engine::Handle<Controller_Tutorial> m_controllerTutorial;
  engine::Handle<engine::Particles> ref_particle;

  void Refresh() override;
  // Stops the particles.
  void DealPiles() override;
  // The button: particles stop; record_tutorial set and the save written;
  // all sounds stopped; the start screen called on top (see above).
  void GotoGame();

  static ModeEndTuto* Create(engine::View* parent);

 private:
  void StopParticles();
};
