// The armature node: builds the bone tree from the data and applies poses.
#include "engine/render/Armature.h"

#include <cmath>

#include "engine/assets/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"

namespace eng {

Armature::Armature() : animation_(*this) {}

Armature* Armature::create(const std::string& name) { return makeAutoreleased<Armature>(name); }

bool Armature::init(const std::string& name) {
    if (!Node::init()) return false;
    data_ = ArmatureDataManager::getInstance().getArmatureData(name);
    if (!data_) {
        ENG_LOGE("armature", "no loaded armature is named \"%s\"; load its file first", name.c_str());
        return false;
    }
    setName(name);
    setContentSize(data_->size);
    bones_.assign(data_->bones.size(), nullptr);
    displays_.assign(data_->bones.size(), nullptr);
    for (size_t i = 0; i < data_->bones.size(); ++i) {
        const BoneData& b = data_->bones[i];
        Node* bone = Node::create();
        bone->setName(b.name);
        if (!b.displayPath.empty()) {
            if (Sprite* picture = Sprite::create(b.displayPath)) {
                picture->setName("display");
                picture->setAnchorPoint(b.pivot);
                bone->addChild(picture, 0);
                displays_[i] = picture;
            }
        }
        // Parents come first in the data, so the parent's node already exists.
        Node* parent = b.parent >= 0 ? bones_[size_t(b.parent)] : this;
        parent->addChild(bone, b.z);
        bones_[i] = bone;
        setPose(bone, b.setup);
    }
    scheduleUpdate();
    return true;
}

Node* Armature::getBone(const std::string& boneName) const {
    int i = data_ ? data_->boneIndex(boneName) : -1;
    return i < 0 ? nullptr : bones_[size_t(i)];
}

Sprite* Armature::getBoneDisplay(const std::string& boneName) const {
    int i = data_ ? data_->boneIndex(boneName) : -1;
    return i < 0 ? nullptr : displays_[size_t(i)];
}

void Armature::update(float dt) { animation_.update(dt); }

void Armature::setPose(Node* bone, const BonePose& pose) {
    bone->setPosition(pose.position);
    bone->setRotation(pose.rotation);
    bone->setScale(pose.scaleX, pose.scaleY);
    bone->setOpacity(uint8_t(std::lround(pose.opacity)));
}

void Armature::applyPose(const AnimationData& animation, float time) {
    for (size_t i = 0; i < bones_.size(); ++i) setPose(bones_[i], data_->poseAt(animation, int(i), time));
}

std::optional<std::string> Armature::debugFrame() const {
    const std::string& anim = animation_.getCurrentAnimationName();
    return anim.empty() ? data_->name : data_->name + "/" + anim;
}

}  // namespace eng
