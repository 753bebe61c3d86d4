/*
 * Simulates and draws a particle emitter in the view's local space. Update moves the particles,
 * then emits new ones along a cycle that Play resets; Draw turns the living into one mesh of
 * quads. Stop ends emission but lets living particles finish unless told to clear them, and Update
 * requests frames until none are left. New particles all pass through Spawn, which enforces
 * maxParticles.
 */
#include "engine/widgets/Particles.h"

#include <algorithm>
#include <cmath>

#include "engine/app/App.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
float Between(float a, float b) { return b > a ? Random::Range(a, b) : a; }
}  // namespace

void Particles::Awake() {
  if (playOnAwake) Play();
}

void Particles::Update() {
  Simulate(Time::DeltaTime());
  if (m_playing || !m_particles.empty()) App::RequestFrame();
}

void Particles::Play() {
  m_playing = true;
  m_cycleTime = 0;
  m_emitDebt = 0;
  // Bursts at time 0 fire at once.
  for (const auto& b : bursts)
    if (b.time <= 0)
      for (int k = 0; k < b.count; ++k) Spawn();
}

void Particles::Stop(bool clear) {
  m_playing = false;
  if (clear) m_particles.clear();
}

void Particles::Emit(int count) {
  for (int k = 0; k < count; ++k) Spawn();
}

void Particles::Spawn() {
  if (static_cast<int>(m_particles.size()) >= maxParticles) return;
  Particle p;
  p.position = {Between(-emitterSize.x / 2, emitterSize.x / 2), Between(-emitterSize.y / 2, emitterSize.y / 2)};
  float a = (angle + Between(-spread / 2, spread / 2)) * kDeg2Rad;
  float speed = Between(speedMin, speedMax);
  p.velocity = {std::cos(a) * speed, std::sin(a) * speed};
  // The floor keeps the lifetime above zero, since Draw divides age by it.
  p.lifetime = std::max(1e-3f, Between(lifetimeMin, lifetimeMax));
  p.spin = Between(spinMin, spinMax);
  m_particles.push_back(p);
}

void Particles::Simulate(float dt) {
  // Written as a negation so that NaN is rejected along with zero and negative steps.
  if (!(dt > 0)) return;
  // Age and move the living; the dead are removed in place.
  for (auto& p : m_particles) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  // Runs before emission, so the dead free their places under maxParticles and new particles start
  // at age 0.
  std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!m_playing) return;

  // Walk the frame through the cycle, restarting it at its end when looping.
  float remaining = dt;
  // The guard bounds the work of one call when a tiny looping duration would need a great many
  // cycles to use up dt.
  for (int guard = 0; m_playing && remaining > 0 && guard < 1000; ++guard) {
    float cycleEnd = duration > 0 ? duration : INFINITY;
    float step = std::min(remaining, cycleEnd - m_cycleTime);
    // Carries fractions between frames: rate 10 at 0.016 s adds 0.16, so the seventh frame reaches
    // 1.12, spawns one and keeps 0.12.
    m_emitDebt += rate * step;
    int n = static_cast<int>(m_emitDebt);
    m_emitDebt -= static_cast<float>(n);
    for (int k = 0; k < n; ++k) Spawn();
    // The interval excludes its start and includes its end, so a burst on the border of two steps
    // fires once. Bursts at time 0 are therefore fired by Play and by the restart below.
    for (const auto& b : bursts)
      if (b.time > m_cycleTime && b.time <= m_cycleTime + step)
        for (int k = 0; k < b.count; ++k) Spawn();
    m_cycleTime += step;
    remaining -= step;
    if (m_cycleTime >= cycleEnd) {
      if (!loop) {
        m_playing = false;
      } else {
        m_cycleTime = 0;
        for (const auto& b : bursts)
          if (b.time <= 0)
            for (int k = 0; k < b.count; ++k) Spawn();
      }
    }
  }
}

void Particles::Draw(DrawContext& ctx) {
  if (m_particles.empty() || ctx.alpha <= 0) return;
  m_vertices.clear();
  m_indices.clear();
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (sprite) u0 = sprite->u0, v0 = sprite->v0, u1 = sprite->u1, v1 = sprite->v1;
  for (const auto& p : m_particles) {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    float half = (startSize + (endSize - startSize) * t) / 2;
    Color c = Color::Lerp(startColor, endColor, t);
    c = {c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a};  // the context adds the opacity
    if (c.a <= 0 || half <= 0) continue;
    // Both are already scaled by half: at rotation 0, cs is half and sn is 0, which makes the
    // first corner (-half, -half).
    float cs = std::cos(p.rotation * kDeg2Rad) * half, sn = std::sin(p.rotation * kDeg2Rad) * half;
    // Corners bottom-left, top-left, top-right, bottom-right, rotated about the centre.
    const Vec2 offs[4] = {{-cs + sn, -sn - cs}, {-cs - sn, -sn + cs}, {cs - sn, sn + cs}, {cs + sn, sn - cs}};
    const Vec2 uvs[4] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
    int base = static_cast<int>(m_vertices.size());
    for (int k = 0; k < 4; ++k)
      m_vertices.push_back({ctx.world.TransformPoint(Vec3(p.position + offs[k])).XY(), c, uvs[k]});
    for (int k : {0, 1, 2, 0, 2, 3}) m_indices.push_back(base + k);
  }
  if (m_indices.empty()) return;
  ctx.DrawMesh(sprite ? sprite->texture.get() : nullptr, m_vertices.data(), static_cast<int>(m_vertices.size()),
               m_indices.data(), static_cast<int>(m_indices.size()));
}

}  // namespace engine
