#pragma once
#include <cstdint>

namespace eng {

// The frame's clocks. Scaled time stops at time scale 0; unscaled time does not.
struct Time {
  float deltaTime = 0.0f;  // scaled frame time
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;  // physics step
  float timeScale = 1.0f;
  double time = 0.0;  // scaled seconds since the engine started
  double unscaledTime = 0.0;
  double fixedTime = 0.0;     // scaled seconds simulated by physics
  float physicsAlpha = 0.0f;  // fraction of a step since the last one, for interpolation
  int targetFrameRate = -1;   // -1: platform default
  std::int64_t frameCount = 0;
  std::int64_t physicsStepCount = 0;
  int maxStepsPerFrame = 8;
  // A longer frame (a stall, a window drag) counts as this long, so tweens, routines,
  // agents and particles do not leap to catch up.
  float maximumDeltaTime = 0.1f;
};

// The drawable area in pixels (the UI and cameras use pixels from the lower-left).
struct Screen {
  int width = 540;
  int height = 960;
  float pixelRatio = 1.0f;  // drawable pixels per window unit (high-DPI)
};

}  // namespace eng
