// The placement run: one point or point marker at every distinct base point
// of the container's texts and dimension texts. Toolkit-free, so that the
// dialog and the command line share it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "JwwGaibu/JwwGaibu.h"
#include "Unit1/BasePointSet.h"

// The dialog's choices as the run uses them.
struct TPlaceChoice {
    int32_t stp = 0;   // 0 point, anything else a point marker
    int32_t tm1 = 0;   // marker shape index 0-6, -1 without selection
    double tm2 = 1.0;  // marker scale, above 0
    int32_t col = 0;   // tool colour number (colour list index or -1)
};

// Shows the run's progress captions. Repainting once per entity makes a
// large selection crawl, so a caption is shown at most every 50 ms, and
// always for the first and last entity of a phase and for a plain message.
class TProgressLabel {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Show = std::function<void(const std::u16string& caption)>;

    // show sets the label's caption and repaints it at once.
    TProgressLabel(Show show, Clock clock);

    // "<prefix>(i／n)" for entity i of n (1-based).
    void Step(std::u16string_view prefix, int32_t i, int32_t n);
    void Message(const std::u16string& caption);

    static constexpr std::chrono::milliseconds kInterval{50};

private:
    Show show_;
    Clock clock_;
    std::optional<std::chrono::steady_clock::time_point> last_;
};

// Serves one base point: when none within the tolerance was served before,
// it is stored and gets its point or marker command.
void AddBasePoint(TJGdata& JG, const TPlaceChoice& choice,
                  TBasePointSet& served, double x, double y);

// Sends "bz" (when read), the six attribute commands and the points of all
// texts, then all dimension texts. Saving the answer is the caller's part.
void RunPlacement(TJGdata& JG, const TPlaceChoice& choice,
                  TBasePointSet& served, TProgressLabel& progress);
