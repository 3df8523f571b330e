// Skeletal-animation data: bones in a setup pose, named animations of per-bone keyframes, and the
// pose of a bone at a time. Plain values, shared read-only between the loader and the nodes.
// The file format is in docs/armature-format.md.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"

namespace eng {

/// How a keyframe moves towards the next one.
enum class ArmatureEase { Linear, In, Out, InOut, Step };

/// Maps 0..1 to 0..1 along `ease` (In and Out are quadratic, InOut is a half sine, Step holds 0).
float applyArmatureEase(ArmatureEase ease, float u);

/// A bone's local transform relative to its parent bone (or the armature for a root bone).
struct BonePose {
    Vec2 position;
    float rotation = 0;  // degrees, clockwise
    float scaleX = 1, scaleY = 1;
    float opacity = 255;  // 0 to 255
    bool operator==(const BonePose&) const = default;
};

struct BoneData {
    std::string name;
    int parent = -1;  // index into ArmatureData::bones; parents come before their children
    BonePose setup;
    int z = 0;  // drawing order among the bone's siblings
    /// The picture file as written in the file, and its full path (empty: the bone shows nothing).
    std::string display;
    std::string displayPath;
    Vec2 pivot{0.5f, 0.5f};  // the point of the picture that sits on the bone's origin
};

/// One animated property of a bone.
enum class BoneChannel { X, Y, Rotation, ScaleX, ScaleY, Opacity };
inline constexpr int kBoneChannelCount = 6;

struct Keyframe {
    float time = 0;  // seconds from the start of the animation
    float value = 0;
    ArmatureEase ease = ArmatureEase::Linear;
};

struct BoneTrack {
    int bone = -1;
    /// Per channel, keyframes in increasing time; an empty channel keeps the setup value.
    std::array<std::vector<Keyframe>, kBoneChannelCount> channels;
};

struct AnimationData {
    std::string name;
    float duration = 0;  // seconds, > 0
    bool loop = false;
    std::vector<BoneTrack> tracks;
    /// The track of bone `bone`, or null when the animation leaves it in its setup pose.
    const BoneTrack* trackFor(int bone) const;
};

struct ArmatureData {
    std::string name;
    Size size;  // content size of the armature node (may be zero)
    std::vector<BoneData> bones;
    std::vector<AnimationData> animations;
    std::string sourceFile;  // full path of the file it came from

    int boneIndex(const std::string& boneName) const;
    const AnimationData* animation(const std::string& animationName) const;
    /// The local pose of `bone` at `time` seconds of `animation` (time clamped to the keyframes:
    /// before the first a channel holds its first value, after the last its last value).
    BonePose poseAt(const AnimationData& animation, int bone, float time) const;
};

/// The value of a keyframed channel at `time`; `fallback` when there are no keyframes.
float sampleKeyframes(const std::vector<Keyframe>& keys, float time, float fallback);

}  // namespace eng
