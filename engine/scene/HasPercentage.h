// A node that shows a fill percentage (progress timer, loading bar); progress actions drive it.
#pragma once

namespace eng {

class HasPercentage {
public:
    virtual ~HasPercentage() = default;
    /// 0 (empty) to 100 (full).
    virtual void setPercentage(float percent) = 0;
    virtual float getPercentage() const = 0;
};

}  // namespace eng
