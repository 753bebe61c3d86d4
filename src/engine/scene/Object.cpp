/*
 * Hands out increasing ids, counts live objects and nulls the shared life record on destruction.
 */
#include "engine/scene/Object.h"

namespace engine {
namespace {
uint64_t g_nextId = 1;
size_t g_live = 0;
}
Object::Object() : m_id(g_nextId++), m_life(std::make_shared<Life>(Life{this})) { ++g_live; }
Object::~Object() {
  m_life->object = nullptr;
  --g_live;
}
size_t Object::LiveCount() { return g_live; }
}  // namespace engine
