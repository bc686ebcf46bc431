#pragma once
// The engine layer in one include, for scenes and pages:
//   App, Scene        the loop, scenes by name, the global object, screenshots   (App.h)
//   Time, Routines    game / real clocks, fixed steps, routines, delayed calls  (Time.h, Routine.h)
//   Node, Behaviour   the object tree and frame callbacks                       (Node.h)
//   SpriteNode, TextLabel, Camera   world objects under the orthographic camera (World.h)
//   Canvas, UiNode and the widgets  anchored interface, layouts, scroll views   (Ui.h)
//   Tweens, Sequence  animations and easing curves                              (Tween.h)
//   Touch, Finger, Keys             fingers, gestures and keys                  (Touch.h)
//   AudioManager, AudioSource       sound tracks                                (Audio.h)
//   GameSetting, AssetBundleManager, AssetLoader, GlobalAsset, Templates        (Assets.h)
//   Device            clipboard, screen, version, language, id, model, quit     (Device.h)
// None of these headers includes SDL.
#include "engine/App.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Device.h"
#include "engine/Graphics.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Touch.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "engine/World.h"
