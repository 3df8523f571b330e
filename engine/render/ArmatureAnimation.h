// The player of an armature's animations: which one runs, its clock, looping and completion.
// Owned by its Armature, which steps it every frame and receives the poses.
#pragma once

#include <functional>
#include <string>

namespace eng {

class Armature;
struct AnimationData;

class ArmatureAnimation {
public:
    /// `loop` for play(): take the animation's own flag, play once, or repeat for ever.
    enum class Loop { AsAuthored, Once, Forever };

    explicit ArmatureAnimation(Armature& owner) : owner_(owner) {}

    /// Starts the named animation from its beginning and poses the bones at once. False (logged,
    /// nothing changes) when the armature has no animation of that name.
    bool play(const std::string& name, Loop loop = Loop::AsAuthored);
    bool playWithIndex(int index, Loop loop = Loop::AsAuthored);
    /// Stops the clock; the bones keep their current pose.
    void stop();
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    /// True while an animation runs (paused included); false once a non-looping one has ended.
    bool isPlaying() const { return current_ != nullptr && !complete_; }
    bool isPaused() const { return paused_; }
    bool isComplete() const { return complete_; }
    /// Name of the animation started last, or empty.
    const std::string& getCurrentAnimationName() const { return currentName_; }
    /// Seconds into the current cycle.
    float getCurrentTime() const { return time_; }
    /// Clock multiplier (1 = as authored).
    void setSpeedScale(float scale) { speed_ = scale; }
    float getSpeedScale() const { return speed_; }
    /// Called with the animation's name when a non-looping animation ends, and after each cycle of a
    /// looping one.
    void setCompletionCallback(std::function<void(const std::string&)> callback) { onComplete_ = std::move(callback); }

    /// Advances the clock by `dt` seconds and poses the bones (the armature calls it each frame).
    void update(float dt);
    /// Poses the bones at `seconds` into the current animation without moving the clock's state.
    void gotoTime(float seconds);

private:
    bool start(const AnimationData* anim, Loop loop);

    Armature& owner_;
    const AnimationData* current_ = nullptr;
    std::string currentName_;
    bool loop_ = false;
    bool paused_ = false;
    bool complete_ = false;
    float time_ = 0;
    float speed_ = 1;
    std::function<void(const std::string&)> onComplete_;
};

}  // namespace eng
