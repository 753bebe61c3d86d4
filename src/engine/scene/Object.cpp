#include "engine/scene/Object.h"

namespace engine {
namespace {
uint64_t g_nextId = 1;
}
Object::Object() : m_id(g_nextId++), m_life(std::make_shared<Life>(Life{this})) {}
Object::~Object() { m_life->object = nullptr; }
}  // namespace engine
