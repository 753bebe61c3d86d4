#pragma once
// AudioSource: plays one clip at a time through a mixer group.
//
// - States: stopped, playing, paused. Play() starts the clip from the start
//   when stopped, resumes it when paused and does nothing while it plays.
//   Pause() keeps the position; Stop() rewinds to 0.
// - A non-looping source that reaches the clip's end stops by itself in
//   Audio::Update; its finish callback then runs (on the frame loop's
//   thread; the callback may change or destroy any source, this one
//   included). A looping source plays until stopped.
// - Effective volume = Volume() x the output group's gain (the group's and
//   its ancestors' decibel levels); no group means unity.
// - SetClip stops the source; a source with no clip plays nothing.
// - Sources are plain objects owned by whoever creates them; destroying a
//   playing source silences it. Not copyable or movable (the audio poll
//   refers to it).
// - A streamed clip (AudioClip::Streamed) plays through an AudioStream of
//   its own: a silent looping chunk on the channel whose samples an
//   SDL_mixer effect replaces with the stream's, so volume, pause and halt
//   act on it as on any channel. A stream whose file fails ends the source
//   (stopped, no finish callback) with a warning once what was read is heard.
#include <functional>
#include <memory>

struct Mix_Chunk;

namespace engine {

class AudioClip;
class AudioMixerGroup;
class AudioStream;

class AudioSource {
 public:
  AudioSource();
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  void SetClip(std::shared_ptr<AudioClip> clip);
  const std::shared_ptr<AudioClip>& Clip() const { return m_clip; }
  void SetOutputGroup(std::shared_ptr<AudioMixerGroup> group);
  const std::shared_ptr<AudioMixerGroup>& OutputGroup() const { return m_group; }

  void SetLoop(bool loop);
  bool Loop() const { return m_loop; }
  // Clamped to [0, 1].
  void SetVolume(float volume);
  float Volume() const { return m_volume; }
  float EffectiveVolume() const;

  void Play();
  void Pause();
  void Stop();
  bool IsPlaying() const { return m_state == State::Playing; }
  bool IsPaused() const { return m_state == State::Paused; }
  // Seconds into the clip (wraps while looping); 0 when stopped.
  float Time() const { return m_time; }

  // Runs each time the clip plays out to its end (not on Stop or SetClip).
  void SetOnFinished(std::function<void()> callback) { m_onFinished = std::move(callback); }

 private:
  friend void AudioPoll(float deltaSeconds);
  friend void AudioStopAll();
 public:
  // The device has just opened: a source playing without a channel (asked
  // to play before) starts its channel where its time stands.
  void StartQueued();

 private:
  enum class State { Stopped, Playing, Paused };
  // Plays the clip from `from` seconds in (0: the whole clip, looping if set;
  // later: the rest once, the poll then loops it from the start).
  void StartChannel(float from = 0.0f);
  // The same for a streamed clip: from `from` seconds on, looping on from
  // the start when set.
  void StartStream(float from);
  void ReleaseChannel();
  void ApplyVolume() const;

  std::shared_ptr<AudioClip> m_clip;
  std::shared_ptr<AudioMixerGroup> m_group;
  std::function<void()> m_onFinished;
  bool m_loop = false;
  float m_volume = 1.0f;
  float m_time = 0.0f;
  State m_state = State::Stopped;
  int m_channel = -1;
  std::unique_ptr<Mix_Chunk> m_rest;  // the part of the clip from a later start
  std::shared_ptr<AudioStream> m_stream;  // while a streamed clip has the channel
  unsigned long long m_serial = 0;
};

}  // namespace engine
