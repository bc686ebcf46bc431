/*
 * Keeps the frame clock. Advance opens a frame, moves scaled and real time on and returns how many
 * fixed steps are due; BeginFixedStep and EndFixedStep bracket one such step and move fixed time.
 */
#include "engine/Time.h"

#include <chrono>

namespace hex {
namespace {
std::chrono::steady_clock::time_point& FrameStart() {
    static std::chrono::steady_clock::time_point at{};
    return at;
}
}  // namespace

double Time::WallSecondsIntoFrame() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - FrameStart()).count();
}

int Time::Advance(float realSeconds) {
    FrameStart() = std::chrono::steady_clock::now();
    if (realSeconds < 0) realSeconds = 0;
    if (realSeconds > MAX_DELTA_TIME) realSeconds = MAX_DELTA_TIME;
    ++_frame;
    _unscaledDelta = realSeconds;
    _delta = realSeconds * _scale;
    _realTime += realSeconds;
    _gameTime += _delta;
    _fixedAccumulator += _delta;
    int steps = 0;
    // The small tolerance keeps rounding from delaying a step that is due.
    while (_fixedAccumulator >= FIXED_DELTA_TIME - 1e-7 && steps < MAX_FIXED_STEPS_PER_FRAME) {
        _fixedAccumulator -= FIXED_DELTA_TIME;
        ++steps;
    }
    // At the step limit, a backlog of more than one step is dropped rather than carried into later
    // frames.
    if (steps == MAX_FIXED_STEPS_PER_FRAME && _fixedAccumulator > FIXED_DELTA_TIME) _fixedAccumulator = 0;
    return steps;
}

void Time::BeginFixedStep() {
    _inFixed = true;
    _fixedTime += FIXED_DELTA_TIME;
}

void Time::EndFixedStep() { _inFixed = false; }

void Time::Reset() {
    _delta = _unscaledDelta = 0;
    _scale = 1;
    _gameTime = _realTime = _fixedTime = _fixedAccumulator = 0;
    _frame = 0;
    _inFixed = false;
}

}  // namespace hex
