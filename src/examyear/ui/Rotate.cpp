/*
 * Advances the stored y angle by elapsed time, writes all three angles back to the element and
 * requests another frame so that the turn goes on.
 */
#include "examyear/ui/Rotate.h"

#include <cmath>

#include "engine/app/App.h"
#include "engine/scene/View.h"
#include "engine/time/Time.h"

using namespace engine;

void Rotate::Start() { m_angles = GetView()->Rect().localEulerAngles; }

void Rotate::Update() {
  float y = std::fmod(m_angles.y + kDegreesPerSecond * Time::DeltaTime(), 360.0f);
  if (y < 0) y += 360;
  if (y >= 360) y = 0;  // a rounding just below 0 lifted to 360
  m_angles.y = y;
  GetView()->Rect().localEulerAngles = m_angles;
  App::RequestFrame();
}
