// Decelerating moves and the polar offset that the table and the help screen animate with.
#pragma once

#include "engine/actions/Actions.h"
#include "engine/math/Geometry.h"

/// (cos r x distance, sin r x distance) with r = angleDeg / 180 x 3.14159; 0 degrees is +x, 90 is +y.
eng::Vec2 GetVec2ForAngleAndDistance(float angleDeg, float distance);
/// A move from `from` to `to` over `duration` s: 90 % of the way straight in 40 % of the time, the
/// rest eased (rate 0.5) so it settles.
eng::Sequence* SlowDown(eng::Vec2 from, eng::Vec2 to, float duration);
/// The same shape with 70 % of the way in half the time, the rest eased with rate 0.7.
eng::Sequence* SlowDown2(eng::Vec2 from, eng::Vec2 to, float duration);
