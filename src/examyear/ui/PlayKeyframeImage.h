#pragma once
// PlayKeyframeImage: plays a list of pictures on the image of its element,
// one picture after another at FPS pictures a second.
// - Created: ImageSource is the element's image. First frame: with AutoPlay
//   it plays forward, otherwise it stands still; a command given before the
//   first frame (Play, Pause, ...) is kept instead.
// - Play / PlayReverse: play forward / backward; Pause / Resume; Stop:
//   picture 0 and standing still; Rewind: picture 0 and play forward.
// - Once per frame while playing with pictures: m_delta gathers the frame's
//   duration; once it exceeds 1 / FPS the play moves one picture (+1
//   forward, -1 backward) and m_delta keeps what is left over, less than
//   1 / FPS, so 5 pictures a second stay 5 at any frame rate. Past the end
//   a Loop starts again at the other end; without Loop the play stops on
//   the last picture (forward) or on picture 0 (backward).
// - FPS of 0 or less (or not a number): no stepping, one warning.
#include <memory>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/widgets/Image.h"

class PlayKeyframeImage : public engine::Component {
 public:
  engine::Handle<engine::Image> ImageSource;
  int m_curFrame = 0;
  float m_delta = 0;
  bool IsPlaying = false;
  float FPS = 5;
  bool Foward = true;
  bool AutoPlay = false;
  bool Loop = false;
  std::vector<engine::SpritePtr> SpriteFrames;

  int FrameCount() const { return static_cast<int>(SpriteFrames.size()); }

  void Play();
  void PlayReverse();
  void Pause();
  void Resume();
  void Stop();
  void Rewind();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Show(int frame);
  void Commanded() {
    if (!m_firstFrameDone) m_commandBeforeStart = true;
  }
  bool m_firstFrameDone = false;
  bool m_commandBeforeStart = false;
  bool m_warnedFps = false;
};
