// A long command's progress for the person at the terminal: one line on
// standard error ("jwg dump: writing 42%"), rewritten in place and erased
// when done. Shown only where someone watches and nothing else is being
// drawn: standard error a terminal, standard output not one (output on the
// terminal shows its own progress). A command that ends within a second
// shows nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "JwwGaibu/JwwGaibu.h"

namespace jwg {

// Also the exchange layer's listener (TJGdata::SetProgress): its reading
// and re-emission are phases of the same line.
class Progress final : public TJwwProgress {
public:
    using Clock = std::chrono::steady_clock;
    // The command `sub` starts now.
    explicit Progress(std::string_view sub);
    ~Progress() override;
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Item `done` of `total` of a phase ("reading", "writing"), as a
    // percentage. Cheap enough to call for every item.
    void Step(std::string_view phase, int64_t done, int64_t total);
    // The layer's stage: "reading" or "re-emitting".
    void Step(TJwwStage stage, int64_t done, int64_t total) override;
    // A caption of its own, such as the placement run's.
    void Caption(std::u16string_view caption);
    // Erases the line, before other text goes to standard error.
    void Clear();

    // Nothing before the command has run this long; then at most one
    // change of the line per interval.
    static constexpr std::chrono::milliseconds kDelay{1000};
    static constexpr std::chrono::milliseconds kInterval{100};

private:
    void Show(const std::string& text);

    std::string sub_;
    bool shown_;  // whether the line may be shown at all
    Clock::time_point start_;
    Clock::time_point last_{};
    std::string phase_;
    int64_t percent_ = -1;
    size_t width_ = 0;  // the columns the line takes now
};

}  // namespace jwg
