/*
 * Steps an Image through a list of sprites at a fixed rate. The commands set only the playing
 * flag, the direction and the current frame; Update turns elapsed time into steps and shows the
 * result.
 */
#include "examyear/ui/PlayKeyframeImage.h"

#include <cmath>
#include <string>

#include "engine/app/App.h"
#include "engine/log/Log.h"
#include "engine/scene/View.h"
#include "engine/time/Time.h"

using namespace engine;

void PlayKeyframeImage::Awake() {
  if (!ImageSource) ImageSource = GetView()->GetComponent<Image>();
}

void PlayKeyframeImage::Start() {
  m_firstFrameDone = true;
  // A command given before Start wins over AutoPlay.
  if (m_commandBeforeStart) return;
  if (AutoPlay) {
    IsPlaying = true;
    Foward = true;
  } else {
    IsPlaying = false;
  }
}

void PlayKeyframeImage::Show(int frame) {
  if (frame < 0 || frame >= FrameCount() || !ImageSource) return;
  ImageSource->sprite = SpriteFrames[static_cast<size_t>(frame)];
}

void PlayKeyframeImage::Play() {
  Commanded();
  IsPlaying = true;
  Foward = true;
}

void PlayKeyframeImage::PlayReverse() {
  Commanded();
  IsPlaying = true;
  Foward = false;
}

void PlayKeyframeImage::Pause() {
  Commanded();
  IsPlaying = false;
}

// Unlike Play, this keeps the direction, so a paused reverse run goes on in reverse.
void PlayKeyframeImage::Resume() {
  Commanded();
  IsPlaying = true;
}

void PlayKeyframeImage::Stop() {
  Commanded();
  m_curFrame = 0;
  Show(0);
  IsPlaying = false;
}

void PlayKeyframeImage::Rewind() {
  m_curFrame = 0;
  Show(0);
  Play();
}

void PlayKeyframeImage::Update() {
  const int count = FrameCount();
  if (!IsPlaying || count == 0) return;
  // Written as a negation so that NaN is caught too; a zero rate would make the period infinite.
  if (!(FPS > 0) || !std::isfinite(FPS)) {
    if (!m_warnedFps) {
      m_warnedFps = true;
      std::string line = "[PlayKeyframeImage.Update] FPS ";
      line += std::to_string(FPS);
      line += " on \"";
      line += GetView()->Path();
      line += "\": the animation does not step";
      Log::Warning(line);
    }
    return;
  }
  App::RequestFrame();
  const float period = 1.0f / FPS;
  m_delta += Time::DeltaTime();
  if (!(m_delta > period)) return;
  // The remainder carries over; a long frame still moves one picture and
  // keeps no more than one period's worth.
  m_delta = std::fmod(m_delta - period, period);
  if (m_curFrame >= count) m_curFrame = count - 1;  // pictures taken away since
  m_curFrame += Foward ? 1 : -1;
  // With 4 pictures, going forward from 3 gives 4, which wraps to 0 or stays at 3 and stops.
  if (m_curFrame >= count) {
    if (Loop) {
      m_curFrame = 0;
    } else {
      m_curFrame = count - 1;
      IsPlaying = false;
    }
  } else if (m_curFrame < 0) {
    if (Loop) {
      m_curFrame = count - 1;
    } else {
      m_curFrame = 0;
      IsPlaying = false;
    }
  }
  Show(m_curFrame);
}
