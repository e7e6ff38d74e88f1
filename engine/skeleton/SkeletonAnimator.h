#pragma once

#include <memory>
#include <vector>

namespace tarn {

class Runtime;
struct Time;

// Advances the enabled skeleton components of one runtime in the Animation phase of every frame
// (after routines and delayed calls, beside the tweens, before LateUpdate), in the order they
// were enabled. A skeleton enabled during the walk starts with the next frame; one disabled or
// destroyed during it is skipped.
class SkeletonAnimator {
public:
    class Client {
    public:
        virtual void AdvanceSkeleton(const Time& time) = 0;

    protected:
        ~Client() = default;
    };

    explicit SkeletonAnimator(Runtime& runtime) : _runtime(runtime) {}
    SkeletonAnimator(const SkeletonAnimator&) = delete;
    SkeletonAnimator& operator=(const SkeletonAnimator&) = delete;

    // The runtime's animator, installed and hooked into the frame on first use.
    static SkeletonAnimator& Of(Runtime& runtime);

    void Enlist(Client& client);
    void Delist(Client& client);
    int count() const;

private:
    void AdvanceFrame();

    Runtime& _runtime;
    std::vector<Client*> _clients;
    bool _walking = false;
    bool _holes = false;
};

}  // namespace tarn
