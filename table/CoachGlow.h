// The coach's glow: a soft light behind a button, a little larger than it, pulsing slowly between
// 40 % and 90 % opacity. A child of the button drawn before it, so it never covers the button's face,
// its caption or its key caption, and it fades, hides and goes with the button.
#pragma once

namespace eng {
class Button;
}

namespace coachglow {

/// The glow node's name under its button (the node dump shows it there).
inline constexpr const char* kName = "coachGlow";
/// One pulse, dim to bright and back, in seconds.
inline constexpr float kPulseSeconds = 1.2f;
inline constexpr int kDimOpacity = 102;     // 40 %
inline constexpr int kBrightOpacity = 230;  // 90 %

/// Puts the glow behind `button` (once; a second call keeps the running pulse).
void attach(eng::Button* button);
/// Takes the glow off `button` at once; nothing when it has none.
void detach(eng::Button* button);
/// Whether `button` wears the glow.
bool isOn(const eng::Button* button);

}  // namespace coachglow
