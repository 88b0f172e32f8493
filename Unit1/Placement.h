// The placement run: one point or point marker at every distinct base point
// of the container's texts and dimension texts. Toolkit-free, so that the
// dialog and the command line share it: both read the selection with
// ReadSelection and answer with PlaceAnswer.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/Platform.h"
#include "Unit1/BasePointSet.h"
#include "Unit1/PlaceChoice.h"

// The exchange file in the tool's folder: the host writes the selection
// into it and carries out the answer the tool writes back into it.
inline constexpr std::u16string_view kExchangeFile = u"JWC_TEMP.TXT";

// Shows the run's progress captions. Repainting once per entity makes a
// large selection crawl, so a caption is shown at most every 50 ms, and
// always for the first and last entity of a phase and for a plain message.
// Between those the clock is read only every kClockSteps-th entity: even
// reading it once per entity is a cost a large selection notices.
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
    static constexpr int32_t kClockSteps = 256;

private:
    Show show_;
    Clock clock_;
    std::optional<std::chrono::steady_clock::time_point> last_;
};

// Serves base point k of the run (see TBasePointSet): when none within
// the tolerance was served before, it gets its point or marker command.
void AddBasePoint(TJGdata& JG, const TPlaceChoice& choice,
                  TBasePointSet& served, int32_t k);

// Takes the command lines sent so far from the buffer (t_MemN becomes 0)
// and hands them on; false when they could not be, which ends the run.
using TLinesDrain = std::function<bool(TJGdata& JG)>;
// How many lines a run lets the buffer gather before it drains them.
inline constexpr int32_t kDrainLines = 4096;

// Sends "bz" (when read), the six attribute commands and the points of all
// texts, then all dimension texts; returns the number of points (or
// markers) sent. The served points are released before it returns, so
// that the answer is encoded without them; saving it is the caller's part.
// With a drain, the lines are drained whenever kDrainLines or more have
// gathered, so that a big run never holds its whole answer; the last ones
// are left in the buffer. A drain that refuses stops the run at once.
int32_t RunPlacement(TJGdata& JG, const TPlaceChoice& choice,
                     TProgressLabel& progress, const TLinesDrain& drain = {});

// The placement run as the producer of its answer: the run goes on while
// the answer is written, its lines drained (and encoded) a few thousand at
// a time, so that a big answer is never held whole. Every call empties
// the command buffer and runs it anew from the writer's reset (S_Init),
// so that a write that must try again gets the same bytes; `placed` gets the points (or markers) of the
// last call. JG, progress and placed must outlive the producer.
plat::ByteProducer PlacementAnswer(TJGdata& JG, const TPlaceChoice& choice,
                                   TProgressLabel& progress, int32_t& placed);

// Reads the selection from file and takes in its header; an empty name
// reads nothing (the container is then empty).
void ReadSelection(TJGdata& JG, const std::u16string& file);

// What OK does with the selection read: the placement run for choice,
// then the answer saved to answerFile.
void PlaceAnswer(TJGdata& JG, const TPlaceChoice& choice,
                 TProgressLabel& progress, const std::u16string& answerFile);
