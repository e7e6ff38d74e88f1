#pragma once

#include "engine/core/Math.h"

namespace tarn {

// A tween's start and end values, stored without their type: up to four floats.
struct TweenValue {
    float v[4] = {0, 0, 0, 0};
};

// How a value type is stored and interpolated by a tween. Only the kinds below are animatable;
// `t` is the eased progress, which may leave 0..1 for the overshooting curves.
template <class T>
struct TweenTraits {
    static constexpr bool kSupported = false;
};

template <>
struct TweenTraits<float> {
    static constexpr bool kSupported = true;
    static TweenValue Pack(float value) { return {{value, 0, 0, 0}}; }
    static float Unpack(const TweenValue& value) { return value.v[0]; }
    static float Interpolate(float a, float b, float t) { return a + (b - a) * t; }
};

template <>
struct TweenTraits<Vector2> {
    static constexpr bool kSupported = true;
    static TweenValue Pack(Vector2 value) { return {{value.x, value.y, 0, 0}}; }
    static Vector2 Unpack(const TweenValue& value) { return {value.v[0], value.v[1]}; }
    static Vector2 Interpolate(Vector2 a, Vector2 b, float t) { return Vector2::Lerp(a, b, t); }
};

template <>
struct TweenTraits<Vector3> {
    static constexpr bool kSupported = true;
    static TweenValue Pack(Vector3 value) { return {{value.x, value.y, value.z, 0}}; }
    static Vector3 Unpack(const TweenValue& value) { return {value.v[0], value.v[1], value.v[2]}; }
    static Vector3 Interpolate(Vector3 a, Vector3 b, float t) { return Vector3::Lerp(a, b, t); }
};

// All four channels; values are not clamped (an overshooting curve may pass 1 on the way).
template <>
struct TweenTraits<Color> {
    static constexpr bool kSupported = true;
    static TweenValue Pack(Color value) { return {{value.r, value.g, value.b, value.a}}; }
    static Color Unpack(const TweenValue& value) { return {value.v[0], value.v[1], value.v[2], value.v[3]}; }
    static Color Interpolate(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
};

// Rotations turn the shortest way round: from 350 to 10 degrees they pass 0, never 180.
template <>
struct TweenTraits<Quaternion> {
    static constexpr bool kSupported = true;
    static TweenValue Pack(Quaternion value) { return {{value.x, value.y, value.z, value.w}}; }
    static Quaternion Unpack(const TweenValue& value) { return {value.v[0], value.v[1], value.v[2], value.v[3]}; }
    static Quaternion Interpolate(Quaternion a, Quaternion b, float t) { return Quaternion::Slerp(a, b, t); }
};

}  // namespace tarn
