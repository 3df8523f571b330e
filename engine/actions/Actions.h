// Every timed action in one include: what screens use to animate their nodes.
//
// Timing, exact at a fixed step (the tests hold each of these):
// - At dt = 1/60 s a 0.5 s action ends on the 30th frame after it starts, exactly on its end value
//   (a fade lands on the opacity asked for, a move on the point, never a float off).
// - An action started during a frame first advances on the next frame; one started between frames
//   advances on the next frame too. The action manager decides this, not the actions.
// - Inside a sequence the next action starts the moment the previous one ends and gets the rest of
//   that frame's time, so a 0 s action or a call runs on the frame it is reached and the sequence
//   lasts the sum of its children. A spawn lasts as long as its longest child.
// - "By" actions are relative to the value when they start (each round of a repeat starts again from
//   where the last ended); "To" actions capture their start value in startWithTarget, that is when
//   they are run or, inside a sequence, when they are reached.
// - RotateTo turns the shorter way: the difference is brought into (-180, 180], so 350 -> 10 turns +20
//   and ends at 370.
// - Once an action is stopped (cancelled) mid-step, say by a call inside it that stops the target's
//   actions or removes the target, no composite drives any more of its children.
// - Inside RepeatForever, an inner action that takes no time runs once a frame.
#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
