#pragma once
#include <cstdint>
#include <type_traits>

// Rectangle as left, top, width, height.  A width or height of 0 or less
// makes it empty.
template <typename T>
struct TRect {
    T X = 0;
    T Y = 0;
    T Width = 0;
    T Height = 0;

    constexpr TRect() = default;
    constexpr TRect(T x, T y, T w, T h) : X(x), Y(y), Width(w), Height(h) {}

    constexpr bool operator==(const TRect&) const = default;

    constexpr bool Is_Valid() const { return Width > 0 && Height > 0; }
    constexpr bool Is_Empty() const { return !Is_Valid(); }
    constexpr T Right() const { return X + Width; }
    constexpr T Bottom() const { return Y + Height; }
};
static_assert(sizeof(TRect<int32_t>) == 16);

constexpr TRect<int> Rect_Set(int x, int y, int w, int h)
{
    return TRect<int>(x, y, w, h);
}

// Clips `rect` to the part inside `bounds`.  The all-zero rectangle when
// either is empty or they do not overlap.  For a non-empty result the
// optional offsets get (rect's edge before clipping - edge after) added:
// a blitter's source offset moves back by as much as the destination's edge
// moved in, so an offset that started at 0 ends at 0 or below.
template <typename T>
constexpr TRect<T> Rect_Intersect(const TRect<T>& bounds, const TRect<T>& rect,
                                  std::type_identity_t<T>* x_offset, std::type_identity_t<T>* y_offset)
{
    if (!bounds.Is_Valid() || !rect.Is_Valid()) {
        return TRect<T>();
    }
    T left = rect.X > bounds.X ? rect.X : bounds.X;
    T top = rect.Y > bounds.Y ? rect.Y : bounds.Y;
    T right = rect.Right() < bounds.Right() ? rect.Right() : bounds.Right();
    T bottom = rect.Bottom() < bounds.Bottom() ? rect.Bottom() : bounds.Bottom();
    if (right <= left || bottom <= top) {
        return TRect<T>();
    }
    TRect<T> result(left, top, right - left, bottom - top);
    if (x_offset != nullptr) {
        *x_offset += rect.X - result.X;
    }
    if (y_offset != nullptr) {
        *y_offset += rect.Y - result.Y;
    }
    return result;
}

// The overlap of two rectangles (the same rectangle whichever comes first).
template <typename T>
constexpr TRect<T> Rect_Intersect(const TRect<T>& a, const TRect<T>& b)
{
    return Rect_Intersect<T>(b, a, nullptr, nullptr);
}

// Bounding rectangle of r and s, grown from r.  An empty one gives the other.
// The edges are deliberately not exact: when s reaches farther right (down)
// than the result, the result ends one unit beyond s's edge.  Dirty-area
// merging and bridge redraws depend on this extra unit.
template <typename T>
constexpr TRect<T>& Union_Rect(TRect<T>& out, const TRect<T>& r, const TRect<T>& s)
{
    if (!r.Is_Valid()) {
        out = s;
        return out;
    }
    if (!s.Is_Valid()) {
        out = r;
        return out;
    }
    TRect<T> u = r;
    if (s.X < u.X) {
        u.Width += u.X - s.X;
        u.X = s.X;
    }
    if (s.Y < u.Y) {
        u.Height += u.Y - s.Y;
        u.Y = s.Y;
    }
    if (u.X + u.Width < s.X + s.Width) {
        u.Width = s.X - u.X + s.Width + 1;
    }
    if (u.Y + u.Height < s.Y + s.Height) {
        u.Height = s.Y - u.Y + s.Height + 1;
    }
    out = u;
    return out;
}

template <typename T>
constexpr TRect<T> Union_Rect(const TRect<T>& r, const TRect<T>& s)
{
    TRect<T> out;
    Union_Rect(out, r, s);
    return out;
}
