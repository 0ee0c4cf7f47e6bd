/*
 * Tries a step again after each failure, pausing between tries, until a try ends otherwise or the
 * one deadline fixed at construction has passed.
 */
#include "SolveRetry.h"

#include <algorithm>
#include <utility>

SolveRetry::SolveRetry(std::int32_t boundMs, std::int32_t intervalMs, Clock now, Pause pause)
    : deadline_(now() + std::max<std::int32_t>(boundMs, 0))
    , intervalMs_(std::max<std::int32_t>(intervalMs, 1))
    , now_(std::move(now))
    , pause_(std::move(pause))
{
}

SolveRetry::Outcome SolveRetry::until(const std::function<Outcome()>& attempt)
{
    for (;;) {
        const Outcome outcome = attempt();
        if (outcome != Outcome::failed)
            return outcome;
        const std::int64_t left = deadline_ - now_();
        if (left <= 0)
            return Outcome::failed;
        // The pause is cut to the time left: with 100 ms between tries and 30 left, it waits 30,
        // so the last try falls on the deadline.
        pause_(static_cast<std::int32_t>(std::min<std::int64_t>(intervalMs_, left)));
    }
}
