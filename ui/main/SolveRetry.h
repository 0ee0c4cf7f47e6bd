#pragma once

#include <cstdint>
#include <functional>

// The patience of one solve: a step that fails is tried again after a short
// pause, until it succeeds or the time allowed for the whole solve has run
// out, or until a try finds that trying again cannot help. The time runs
// from construction and is shared by every step, so a slow early step leaves
// less for the later ones.
//
// The clock and the pause come from outside, so the rule can be checked
// without waiting.
class SolveRetry {
public:
    using Clock = std::function<std::int64_t()>;      // milliseconds, never going back
    using Pause = std::function<void(std::int32_t)>;  // blocks for milliseconds

    // What one try of a step came to.
    enum class Outcome {
        succeeded,
        failed,   // may succeed when tried again
        hopeless, // failed, and no further try can succeed
    };

    SolveRetry(std::int32_t boundMs, std::int32_t intervalMs, Clock now, Pause pause);

    // Runs attempt until it succeeds (then succeeded), turns out hopeless
    // (then hopeless, at once) or the bound has passed (then failed). The last
    // try falls on the bound itself: a pause never reaches past it.
    Outcome until(const std::function<Outcome()>& attempt);

private:
    std::int64_t deadline_;
    std::int32_t intervalMs_;
    Clock now_;
    Pause pause_;
};
