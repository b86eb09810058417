#pragma once

namespace qv {

/// The float functions the simulation calls (the game's and Box2D's), the same bits in every
/// build of the game. Each C library has its own sinf, and glibc's and the browser build's
/// (musl's) give other last bits for most arguments, so a run played in the browser would
/// replay elsewhere on the board's native server. These are computed in double precision with
/// only +, -, *, / and sqrt (exact in IEEE 754 everywhere), then rounded once to float: within
/// one rounding of the true value nearly always, and the same on every platform.
///
/// SameFloatMath.cpp also defines the C library's names (sinf, cosf, sincosf, atan2f, expf,
/// powf, hypotf) on top of these, so that Box2D, a library built elsewhere, takes them too:
/// an executable's own definition comes before the C library's for every library it loads,
/// and in the browser build it is linked before the C library is searched.
namespace sameFloat {
float sin(float x);
float cos(float x);
float atan2(float y, float x);
float exp(float x);
float pow(float x, float y);
float hypot(float x, float y);
}  // namespace sameFloat

}  // namespace qv
