#pragma once
#include <cstdint>

namespace hex {

// The engine's clocks. The game clock runs at `TimeScale` times real time (replay speed; 0
// pauses it); the real-time clock is never scaled. Fixed steps run on the game clock at
// FIXED_DELTA_TIME, so a paused game takes none.
class Time {
public:
    static constexpr float FIXED_DELTA_TIME = 0.02f;  // 50 Hz
    static constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;
    static constexpr float MAX_DELTA_TIME = 0.25f;    // a stalled frame does not jump the game

    static float DeltaTime() { return _delta; }
    static float UnscaledDeltaTime() { return _unscaledDelta; }
    static double GameTime() { return _gameTime; }
    static double RealTime() { return _realTime; }
    static double FixedTime() { return _fixedTime; }
    static float TimeScale() { return _scale; }
    static void SetTimeScale(float scale) { _scale = scale < 0 ? 0 : scale; }
    static std::int64_t FrameCount() { return _frame; }
    static bool InFixedStep() { return _inFixed; }

    // Wall-clock seconds since this frame began (its `Advance`): for work that shares a frame
    // with drawing, such as loading, never for anything a battle decides.
    static double WallSecondsIntoFrame();

    // Moves both clocks by one frame of `realSeconds` and returns how many fixed steps are due.
    static int Advance(float realSeconds);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void Reset();

private:
    static inline float _delta = 0, _unscaledDelta = 0, _scale = 1;
    static inline double _gameTime = 0, _realTime = 0, _fixedTime = 0, _fixedAccumulator = 0;
    static inline std::int64_t _frame = 0;
    static inline bool _inFixed = false;
};

}  // namespace hex
