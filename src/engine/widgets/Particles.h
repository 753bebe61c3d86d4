#pragma once
// Particles: a small emitter drawn as one mesh of sprite quads.
// - Emission: `rate` particles per second while playing, plus bursts at
//   given times of each cycle and Emit(n) on demand; at most maxParticles
//   live at once (further spawns are skipped).
// - Each particle starts at the view's pivot (or a random point of the
//   emitter box), moves at a random speed in a direction within `spread`
//   degrees around `angle` (0 = right, 90 = up), is pulled by `gravity`
//   (design units per second squared), and interpolates size and colour from
//   start to end over its random lifetime, then dies.
// - A cycle lasts `duration` seconds; with `loop` the emitter restarts,
//   otherwise it stops emitting (live particles finish their lives).
// Particles live in the view's local space, so moving the view moves them.
// Update steps the simulation with the frame's duration; Simulate is the
// same step, public for tests and pre-warming.
#include <vector>

#include "engine/render/Graphic.h"
#include "engine/render/Texture.h"

namespace engine {

class Particles : public Graphic {
 public:
  struct Burst {
    float time = 0;  // seconds into the cycle
    int count = 0;
  };
  struct Particle {
    Vec2 position, velocity;
    float age = 0, lifetime = 1, rotation = 0, spin = 0;
  };

  SpritePtr sprite;  // none: solid squares
  float rate = 10;
  std::vector<Burst> bursts;
  float duration = 5;
  bool loop = true;
  bool playOnAwake = true;
  int maxParticles = 200;
  float lifetimeMin = 1, lifetimeMax = 1;
  float speedMin = 100, speedMax = 100;
  float angle = 90, spread = 360;
  float spinMin = 0, spinMax = 0;  // degrees per second
  Vec2 gravity{0, 0};
  Vec2 emitterSize{0, 0};  // spawn box around the pivot
  float startSize = 20, endSize = 20;
  Color startColor = Color::White(), endColor = Color::White();

  Particles() { raycastTarget = false; }

  void Play();   // restarts the cycle
  void Stop(bool clear = false);
  bool IsPlaying() const { return m_playing; }
  // Spawns count particles now (playing or not).
  void Emit(int count);
  void Simulate(float dt);
  void Clear() { m_particles.clear(); }
  const std::vector<Particle>& Live() const { return m_particles; }
  size_t Count() const { return m_particles.size(); }

  void Draw(DrawContext& ctx) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Spawn();
  std::vector<Particle> m_particles;
  std::vector<Vertex> m_vertices;
  std::vector<int> m_indices;
  bool m_playing = false;
  float m_cycleTime = 0;
  float m_emitDebt = 0;  // fractional particles owed by the rate
};

}  // namespace engine
