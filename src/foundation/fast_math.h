#pragma once
#include <concepts>

// Table mathematics for game logic.  Every player of a game must compute the
// same bits, so game code calls these instead of libm.  The tables are built
// once, on first use, with a fixed sequence of double operations and stored
// as floats; results are those float values.
//
//   sine, cosine   8192 steps to a turn, index = round(x * 8192 / 2pi), wraps
//   tangent        4096 steps to a turn, same rounding
//   arc sine       4097 entries over -1..1, index = trunc((x + 1) * 2048)
//   arc tangent    |x| <= 100 in steps of 1/512; beyond, +-pi/2
//   square root    single precision from the argument's top 16 significant
//                  bits: the values of a 65536-entry mantissa table

inline constexpr double FastPi = 3.14159265358979323846;

double Fast_Sin(double radians);
double Fast_Cos(double radians);
double Fast_Tan(double radians);
double Fast_Asin(double x);
double Fast_Acos(double x);
double Fast_Atan(double x);
double Fast_Atan2(double y, double x);

// Square root at single precision (exact for some values, e.g. 131072 gives
// the float 362.0386657714844).  A negative argument is taken as its
// absolute value; 0 gives 0.
float Fast_Sqrt(float x);
double Fast_Sqrt(double x);
template <std::integral T>
double Fast_Sqrt(T x)
{
    return Fast_Sqrt(static_cast<double>(x));
}

// Natural logarithm in double arithmetic with a fixed order of operations
// (an exact split into mantissa and power of two, then a series), so that
// every processor gives the same bits; the C library's log takes other
// paths on some. 0 gives -infinity, a negative argument or NaN gives NaN.
double Fixed_Log(double x);
