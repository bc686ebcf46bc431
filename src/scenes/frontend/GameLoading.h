#pragma once
#include <functional>
#include <string>

#include "engine/Routine.h"

namespace hex {

// The game's loading sequence, shared by the cover and by the command line's battles: the four
// asset packages (tables, interface atlas, panel templates, sounds), the sprite sheet, the
// content tables, the profile and options, the achievements and the sound switch. Progress
// runs 0 ... 90 in the steps of the cover's bar.
namespace GameLoading {

inline constexpr int PROGRESS_TABLES = 0, PROGRESS_UI_ATLAS = 10, PROGRESS_TEMPLATES = 20, PROGRESS_SOUNDS = 30,
                     PROGRESS_SHEET = 40, PROGRESS_CONTENT = 60, PROGRESS_ARCHIVES = 70,
                     PROGRESS_ACHIEVEMENTS = 80, PROGRESS_SOUND_SWITCH = 90;

using Progress = std::function<void(int percent)>;

// How loading shares frames with the cover's drawing.
enum class Pace {
    // A frame for each step: every step of the bar is drawn, on any machine (scripted runs,
    // whose pictures must not depend on the machine's speed).
    StepByStep,
    // Steps go on while the frame has worked less than its budget: a quick machine
    // reaches the home page without drawing the cover at all, a slow one sees the bar move.
    FrameBudget,
};
inline constexpr double FRAME_BUDGET_SECONDS = 1.0 / 60;

// Over one or more frames; ends with the message a person reads when something is missing or
// damaged (logged too). Nothing is loaded from the store or written to it before the packages
// and the tables are in.
Routine Run(Progress progress, Pace pace = Pace::StepByStep, double budgetSeconds = FRAME_BUDGET_SECONDS);
// The same at once. False with the message.
bool RunNow(std::string* error, Progress progress = {});

}  // namespace GameLoading
}  // namespace hex
