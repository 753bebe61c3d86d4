#pragma once
// StandInAdVideo: the stand-in network's full-screen video. Built by Build()
// on top of everything; it plays a looping promo of the game (cards dealt
// onto a desk, subject icons popping, study tips) for `duration` seconds of
// game time with a countdown, a progress bar and a close button.
// - Closing before the end: OnSkippedVideo, OnAdClose; no reward.
// - At the end: OnVideoComplete, OnRewardVerify (both forms, verified);
//   the close button stays to leave; closing then reports OnAdClose.
// - The "了解更多" bar reports OnAdVideoBarClick.
// Detach() stops every report (the network is going away).
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/View.h"
#include "examyear/services/IAdProvider.h"

namespace engine {
class Label;
class Image;
class Button;
}  // namespace engine
class RewardAdInteractionListener;

class StandInAdVideo : public engine::Component {
 public:
  // Builds the video as the last child of top and starts it.
  static StandInAdVideo* Build(engine::View* top, float duration, std::shared_ptr<RewardAdInteractionListener> listener,
                               AdRewardInfo reward);

  float Remaining() const { return m_remaining; }
  bool Ended() const { return m_ended; }
  // The close button (the view a player taps).
  engine::View* CloseButton() const { return ref_close.Get(); }
  // Leaves the video: as the close button does.
  void Close();
  void Detach() { m_listener.reset(); }

  float duration = 15;
  engine::Handle<engine::View> ref_close;
  engine::Handle<engine::View> ref_more;
  engine::Handle<engine::Label> ref_countdown;
  engine::Handle<engine::Label> ref_tip;
  engine::Handle<engine::Image> ref_progress;
  engine::Handle<engine::View> ref_stage;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Finish();
  void PlayLoop();
  void ShowTip(size_t index);
  std::string CountdownText() const;

  std::shared_ptr<RewardAdInteractionListener> m_listener;
  AdRewardInfo m_reward;
  float m_remaining = 15;
  bool m_ended = false;
  bool m_closed = false;
  size_t m_tip = 0;
  float m_tipClock = 0;
};
