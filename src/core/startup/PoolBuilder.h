#pragma once

namespace glacier {

/// Something built once behind the loading bar (the pool of track segments). The pool's component
/// implements it next to its component base; the loading controller finds it on the pool object.
class PoolBuilder {
public:
    virtual ~PoolBuilder() = default;
    /// Begins building; the work may spread over the following frames.
    virtual void StartBuild() = 0;
    /// How much is built, 0 to 1; 1 when done.
    virtual float Progress() const = 0;
};

}  // namespace glacier
