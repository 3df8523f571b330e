// Pose sampling: eases, keyframe interpolation, lookups.
#include "engine/assets/ArmatureData.h"

#include <algorithm>
#include <cmath>

namespace eng {

float applyArmatureEase(ArmatureEase ease, float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    switch (ease) {
        case ArmatureEase::Linear:
            return u;
        case ArmatureEase::In:
            return u * u;
        case ArmatureEase::Out:
            return 1 - (1 - u) * (1 - u);
        case ArmatureEase::InOut:
            return 0.5f - 0.5f * std::cos(u * 3.14159265358979323846f);
        case ArmatureEase::Step:
            return u >= 1 ? 1.0f : 0.0f;
    }
    return u;
}

float sampleKeyframes(const std::vector<Keyframe>& keys, float time, float fallback) {
    if (keys.empty()) return fallback;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first keyframe later than `time`; the segment starts at the one before it.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    const float u = span > 0 ? applyArmatureEase(a.ease, (time - a.time) / span) : 1.0f;
    return a.value + (b.value - a.value) * u;
}

const BoneTrack* AnimationData::trackFor(int bone) const {
    for (const BoneTrack& t : tracks)
        if (t.bone == bone) return &t;
    return nullptr;
}

int ArmatureData::boneIndex(const std::string& boneName) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return int(i);
    return -1;
}

const AnimationData* ArmatureData::animation(const std::string& animationName) const {
    for (const AnimationData& a : animations)
        if (a.name == animationName) return &a;
    return nullptr;
}

BonePose ArmatureData::poseAt(const AnimationData& anim, int bone, float time) const {
    if (bone < 0 || size_t(bone) >= bones.size()) return {};
    BonePose pose = bones[size_t(bone)].setup;
    const BoneTrack* track = anim.trackFor(bone);
    if (!track) return pose;
    auto channel = [&](BoneChannel c, float fallback) {
        return sampleKeyframes(track->channels[size_t(c)], time, fallback);
    };
    pose.position.x = channel(BoneChannel::X, pose.position.x);
    pose.position.y = channel(BoneChannel::Y, pose.position.y);
    pose.rotation = channel(BoneChannel::Rotation, pose.rotation);
    pose.scaleX = channel(BoneChannel::ScaleX, pose.scaleX);
    pose.scaleY = channel(BoneChannel::ScaleY, pose.scaleY);
    pose.opacity = std::clamp(channel(BoneChannel::Opacity, pose.opacity), 0.0f, 255.0f);
    return pose;
}

}  // namespace eng
