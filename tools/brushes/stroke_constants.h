// The fixed values of the stroke engine's dynamics and step boost: how pressure and the stroke
// value scale the settings, the fade curve, and how fast the extra step grows and decays.
#pragma once

// Pressure 0..10000 into a fraction of a setting's range: 10000 gives the whole range.
inline constexpr double STROKE_PRESSURE_FACTOR = 1.0 / 10000.0;
// The stroke value's bell 1 - (a x factor - 1)^2 peaks at 64 repeats.
inline constexpr double STROKE_VALUE_FACTOR = 1.0 / 64.0;
// The size term of the stroke value: softness percent x size x bell x factor.
inline constexpr double STROKE_SIZE_FACTOR = 1.0 / 100.0;
// The transparency the stroke value's bell draws toward, percent.
inline constexpr int STROKE_VALUE_TRANSPARENCY = 50;
// The exponent of the fade curve 1 - (1 - t^4)^E.
inline constexpr double STROKE_FADE_EXPONENT = 2.0;
// The step boost grows by this factor per pointer move and decays by the other per quiet tick;
// a decayed boost below the threshold (sub-pixel units) falls back to the smallest boost.
inline constexpr double STROKE_BOOST_GROWTH = 1.5;
inline constexpr double STROKE_BOOST_DECAY = 0.75;
inline constexpr int STROKE_BOOST_THRESHOLD = 128;
inline constexpr int STROKE_BOOST_SMALLEST = 64;
// The smallest step between dabs: one pixel in 1/256 pixel.
inline constexpr int STROKE_STEP_MIN = 256;
// Sizes the pressure can give.
inline constexpr int STROKE_SIZE_MIN = 1;
inline constexpr int STROKE_SIZE_MAX = 300;
