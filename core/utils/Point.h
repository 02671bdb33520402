#pragma once

namespace Corvel::Core::Utils {

// A mutable 2D point in Flash pixels.
class Point {
  public:
    Point() = default;
    Point(float x, float y) : _x(x), _y(y) {}
    Point(const Point& P) = default;
    Point& operator=(const Point& P) = default;

    float x() const { return _x; }
    void setX(float value) { _x = value; }
    float y() const { return _y; }
    void setY(float value) { _y = value; }

    float length() const;
    bool equals(const Point& toCompare) const { return _x == toCompare._x && _y == toCompare._y; }
    // Scales to length `thickness`; a zero point stays zero.
    void normalize(float thickness);
    // Scales to length 1; returns the former length.
    float normalize();
    void offset(float dx, float dy);
    void set(float x, float y);
    void set_zero() { set(0, 0); }
    void neg() { set(-_x, -_y); }
    void mul(float s) { set(_x * s, _y * s); }
    Point add(const Point& v) const { return {_x + v._x, _y + v._y}; }
    Point subtract(const Point& v) const { return {_x - v._x, _y - v._y}; }
    friend Point operator+(const Point& a, const Point& b) { return a.add(b); }
    Point clone() const { return *this; }

    // By y, then by x: -1, 0 or 1.
    static int cmpPoints(const Point& l, const Point& r);
    static Point middle(const Point& a, const Point& b);
    // `angle` in degrees.
    static Point polar(float len, float angle);
    static float distance(const Point& pt1, const Point& pt2);
    // f = 1 gives pt1, f = 0 gives pt2.
    static Point interpolate(const Point& pt1, const Point& pt2, float f);

  private:
    float _x = 0;
    float _y = 0;
};

} // namespace Corvel::Core::Utils
