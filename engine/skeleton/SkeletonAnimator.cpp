/*
 * Keeps a list of enabled clients per runtime and advances them in one pass per frame. Clients may
 * enlist or delist from inside that pass, so removal then only leaves a null hole, which
 * AdvanceFrame clears once the pass is over.
 */
#include "engine/skeleton/SkeletonAnimator.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace tarn {

SkeletonAnimator& SkeletonAnimator::Of(Runtime& runtime) {
    if (auto* animator = runtime.GetService<SkeletonAnimator>()) return *animator;
    // Reached once per installed service, which keeps the frame handler from being added twice.
    SkeletonAnimator& animator = runtime.SetService(std::make_unique<SkeletonAnimator>(runtime));
    // Looked up each frame: services outlive the runtime's handler list.
    runtime.AddPhaseHandler(FramePhase::Animation, [&runtime] {
        if (auto* found = runtime.GetService<SkeletonAnimator>()) found->AdvanceFrame();
    });
    return animator;
}

void SkeletonAnimator::Enlist(Client& client) {
    // Enlisting twice has no effect, so a client advances once per frame.
    if (std::find(_clients.begin(), _clients.end(), &client) == _clients.end()) _clients.push_back(&client);
}

void SkeletonAnimator::Delist(Client& client) {
    auto found = std::find(_clients.begin(), _clients.end(), &client);
    if (found == _clients.end()) return;
    // Erasing here would shift later clients down and make the running loop skip one.
    if (_walking) {
        *found = nullptr;
        _holes = true;
    } else {
        _clients.erase(found);
    }
}

int SkeletonAnimator::count() const {
    return static_cast<int>(std::count_if(_clients.begin(), _clients.end(), [](Client* c) { return c != nullptr; }));
}

void SkeletonAnimator::AdvanceFrame() {
    const Time& time = _runtime.time();
    _walking = true;
    // The length is fixed up front and the loop goes by index, because push_back during the walk
    // may reallocate the vector.
    const std::size_t listed = _clients.size();
    for (std::size_t i = 0; i < listed; ++i) {
        if (Client* client = _clients[i]) client->AdvanceSkeleton(time);
    }
    _walking = false;
    if (_holes) {
        std::erase(_clients, nullptr);
        _holes = false;
    }
}

}  // namespace tarn
