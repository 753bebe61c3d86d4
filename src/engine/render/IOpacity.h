#pragma once
// A component that fades its view and everything below it. The renderer
// multiplies the Alpha() of every enabled IOpacity component on the path
// from the root down to a view into DrawContext::alpha.
namespace engine {

class IOpacity {
 public:
  virtual ~IOpacity() = default;
  virtual float Alpha() const = 0;
};

}  // namespace engine
