/*
 * Gives the engine its vectors, colours, rectangles and affine transforms as plain values. The
 * matrix factories start from identity and fill only the cells they need; operator* chains the
 * results and TransformPoint applies them, while InverseAffine gives the matrix that leads back.
 * Angles are in degrees throughout. Matrices are stored column first, so code that indexes m as
 * [row][col] gets the transpose. Inputs are not clamped, so ranges are up to the caller.
 */
#pragma once
// Small value types of the engine: vectors, colours, a 4x4 matrix.
// Design space is y-up (origin at the canvas's lower-left corner), as the
// UI toolkits the game's layouts are written for; the renderer flips y.
#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  // Exact comparison of the floats: values that differ by a rounding error are unequal, and a NaN
  // is unequal even to itself.
  constexpr bool operator==(const Vec2&) const = default;
  // Component-wise product.
  static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  // t is not limited to 0..1: from 0 to 10, a t of 1.5 gives 15.
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 can be passed where a Vec3 is expected and lies in the plane z = 0.
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 XY() const { return {x, y}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

// Straight (non-premultiplied) RGBA, each channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // 0xRRGGBB with an alpha of 1, or 0xRRGGBBAA via FromRGBA.
  static constexpr Color FromRGB(unsigned rgb, float a = 1) {
    // 0xFF8000 gives r = 1, g = 128 / 255 (about 0.502) and b = 0. Bits above the lowest 24 are
    // masked away.
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
  }
  static constexpr Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
};

// Column-vector convention: p' = M * p. m[col][row].
struct Mat4 {
  // Starts as identity. m[0] to m[2] are the images of the x, y and z axes, m[3] is the
  // translation.
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Mat4 Identity() { return {}; }
  static Mat4 Translate(Vec3 t) {
    Mat4 r;
    r.m[3][0] = t.x; r.m[3][1] = t.y; r.m[3][2] = t.z;
    return r;
  }
  static Mat4 Scale(Vec3 s) {
    Mat4 r;
    r.m[0][0] = s.x; r.m[1][1] = s.y; r.m[2][2] = s.z;
    return r;
  }
  // A positive angle turns +y towards +z.
  static Mat4 RotateX(float deg) {
    float c = std::cos(deg * kDeg2Rad), s = std::sin(deg * kDeg2Rad);
    Mat4 r;
    r.m[1][1] = c; r.m[1][2] = s; r.m[2][1] = -s; r.m[2][2] = c;
    return r;
  }
  // A positive angle turns +z towards +x, which is why the signs of s are swapped compared with
  // the other two rotations.
  static Mat4 RotateY(float deg) {
    float c = std::cos(deg * kDeg2Rad), s = std::sin(deg * kDeg2Rad);
    Mat4 r;
    r.m[0][0] = c; r.m[0][2] = -s; r.m[2][0] = s; r.m[2][2] = c;
    return r;
  }
  // A positive angle turns +x towards +y, counter-clockwise with y up: 90 degrees takes (1, 0) to
  // (0, 1).
  static Mat4 RotateZ(float deg) {
    float c = std::cos(deg * kDeg2Rad), s = std::sin(deg * kDeg2Rad);
    Mat4 r;
    r.m[0][0] = c; r.m[0][1] = s; r.m[1][0] = -s; r.m[1][1] = c;
    return r;
  }
  // Euler angles in degrees applied z, then x, then y (the UI toolkits' order).
  static Mat4 Euler(Vec3 deg) { return RotateY(deg.y) * RotateX(deg.x) * RotateZ(deg.z); }

  // The right-hand matrix acts first. Translate by 10 times Scale by 2 takes x = 3 to 6 and then
  // 16; with the factors swapped it would be 26.
  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
        r.m[c][row] = s;
      }
    return r;
  }
  // Treats p as having w = 1 and does not read the fourth row, so there is no perspective divide.
  Vec3 TransformPoint(Vec3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
  }
  // Inverse of an affine matrix (last row 0 0 0 1). Returns identity if singular.
  Mat4 InverseAffine() const;
};

// Divides the transposed cofactors of the 3x3 part by its determinant. The letters a to i name
// that part row by row, so a, b, c is its top row although they come from three columns of m.
inline Mat4 Mat4::InverseAffine() const {
  // Invert the 3x3 linear part, then the translation.
  float a = m[0][0], b = m[1][0], c = m[2][0];
  float d = m[0][1], e = m[1][1], f = m[2][1];
  float g = m[0][2], h = m[1][2], i = m[2][2];
  // The cofactors of the top row serve twice: for the determinant and as the first column of the
  // inverse.
  float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  float det = a * A + b * B + c * C;
  // The limit is absolute, so very small scales count as singular too: 0.00001 on all three axes
  // gives a determinant of 1e-15. The caller cannot tell this result from a true identity.
  if (std::fabs(det) < 1e-12f) return Identity();
  float inv = 1.0f / det;
  Mat4 r;
  r.m[0][0] = A * inv; r.m[1][0] = -(b * i - c * h) * inv; r.m[2][0] = (b * f - c * e) * inv;
  r.m[0][1] = B * inv; r.m[1][1] = (a * i - c * g) * inv;  r.m[2][1] = -(a * f - c * d) * inv;
  r.m[0][2] = C * inv; r.m[1][2] = -(a * h - b * g) * inv; r.m[2][2] = (a * e - b * d) * inv;
  // r has no translation yet, so TransformPoint applies only the inverted 3x3 part to t. Undoing
  // p' = A * p + t needs minus that vector: for scale 2 and translation 10 the inverse is scale
  // 0.5 and translation -5, which takes 16 back to 3.
  Vec3 t{m[3][0], m[3][1], m[3][2]};
  Vec3 it = r.TransformPoint(t);
  r.m[3][0] = -it.x; r.m[3][1] = -it.y; r.m[3][2] = -it.z;
  return r;
}

// An axis-aligned rectangle: position of its lower-left corner and its size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Vec2 Min() const { return {x, y}; }
  constexpr Vec2 Max() const { return {x + width, y + height}; }
  constexpr Vec2 Size() const { return {width, height}; }
  constexpr Vec2 Center() const { return {x + width / 2, y + height / 2}; }
  // All four edges count as inside, so a point on the border shared by two rectangles is in both.
  // A negative width or height contains nothing.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
