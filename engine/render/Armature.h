// A node that shows a loaded armature: one child node per bone, nested like the bones, each with
// its picture as a sprite, posed every frame by the armature's animation player.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ArmatureData.h"
#include "engine/render/ArmatureAnimation.h"
#include "engine/scene/Node.h"

namespace eng {

class Sprite;

class Armature : public Node {
public:
    /// The armature of this name, from a file loaded through ArmatureDataManager; null (logged)
    /// when no loaded file defines it. Shows the setup pose until an animation plays.
    static Armature* create(const std::string& name);
    bool init(const std::string& name);
    const char* typeName() const override { return "Armature"; }

    ArmatureAnimation& getAnimation() { return animation_; }
    /// Shorthand for getAnimation().play(name).
    bool playAnimation(const std::string& name) { return animation_.play(name); }
    const ArmatureData& getArmatureData() const { return *data_; }

    /// The node of the named bone (its children: the picture, named "display", then its child
    /// bones), or null.
    Node* getBone(const std::string& boneName) const;
    /// The picture of the named bone, or null when it has none.
    Sprite* getBoneDisplay(const std::string& boneName) const;

    /// Steps the animation.
    void update(float dt) override;
    /// "armature name/animation name" for node dumps.
    std::optional<std::string> debugFrame() const override;

    Armature();

private:
    friend class ArmatureAnimation;
    /// Sets every bone to its pose at `time` seconds of `animation`.
    void applyPose(const AnimationData& animation, float time);
    void setPose(Node* bone, const BonePose& pose);

    std::shared_ptr<const ArmatureData> data_;
    std::vector<Node*> bones_;  // borrowed: each is held by its parent in the tree
    std::vector<Sprite*> displays_;
    ArmatureAnimation animation_;
};

}  // namespace eng
