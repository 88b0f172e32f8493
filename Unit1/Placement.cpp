#include "Unit1/Placement.h"

#include <algorithm>
#include <array>
#include <utility>

#include "JwwGaibu/JwwInternal.h"
#include "MyFunc/MyFunc.h"

TProgressLabel::TProgressLabel(Show show, Clock clock)
    : show_(std::move(show)), clock_(std::move(clock)) {}

void TProgressLabel::Step(std::u16string_view prefix, int32_t i, int32_t n) {
    const bool edge = !last_ || i == 1 || i == n;
    if (!edge && i % kClockSteps != 0) return;
    const auto now = clock_();
    if (!edge && now - *last_ < kInterval) return;
    std::u16string caption(prefix);
    caption += u'(';
    jww::AppendIntText(caption, i);
    caption += u'／';
    jww::AppendIntText(caption, n);
    caption += u')';
    show_(caption);
    last_ = now;
}

void TProgressLabel::Message(const std::u16string& caption) {
    show_(caption);
    last_ = clock_();
}

namespace {

// The point or marker command of a served base point.
void SendBasePoint(TJGdata& JG, const TPlaceChoice& choice,
                   const TJwwEntText& p) {
    if (choice.stp == 0) {
        JG.S_Ten(p.x1, p.y1);
    } else {
        JG.S_Mark(p.x1, p.y1, choice.tm2, 0, -(choice.tm1 + 1));
    }
}

}  // namespace

void AddBasePoint(TJGdata& JG, const TPlaceChoice& choice,
                  TBasePointSet& served, int32_t k) {
    if (served.Serve(k)) SendBasePoint(JG, choice, served.Point(k));
}

namespace {

// Serves entities first .. first + n - 1 of the run as phase `prefix`.
// Step shows a caption only for the first and the last entity of a phase
// and every kClockSteps-th one, so only those are told: the entities from
// one told to the next are served as one run, then their commands sent.
// False when the drain refused the lines sent.
bool ServePhase(TJGdata& JG, const TPlaceChoice& choice, TBasePointSet& served,
                TProgressLabel& progress, const TLinesDrain& drain,
                std::u16string_view prefix, int32_t first, int32_t n) {
    constexpr int32_t kSteps = TProgressLabel::kClockSteps;
    std::array<const TJwwEntText*, kSteps> fresh;
    for (int32_t i = 0; i < n;) {
        progress.Step(prefix, i + 1, n);
        // Up to the next entity told: the next multiple of kSteps
        // (1-based), or the last.
        const int32_t told =
            std::min(n - 1, ((i + 1) / kSteps + 1) * kSteps - 1);
        const int32_t end = std::max(i + 1, told);
        const int32_t count = served.ServeRun(first + i, end - i, fresh.data());
        for (int32_t j = 0; j < count; ++j)
            SendBasePoint(JG, choice, *fresh[j]);
        if (drain && JG.t_MemN >= kDrainLines && !drain(JG)) return false;
        i = end;
    }
    return true;
}

}  // namespace

int32_t RunPlacement(TJGdata& JG, const TPlaceChoice& choice,
                     TProgressLabel& progress, const TLinesDrain& drain) {
    if (JG.Zusun) JG.SendMem(u"bz");
    JG.S_LGrp(JG.CurLGrp);
    JG.S_Lay(JG.CurLay);
    JG.S_Col(choice.col, 1);
    JG.S_PCol(choice.col, 1);
    JG.S_Ltp(1, 0);
    JG.S_Wid(0);

    const int32_t texts = std::max(JG.EntTextN, 0);
    const int32_t dims = std::max(JG.EntDimN, 0);
    TBasePointSet served({JG.EntText.data(), static_cast<size_t>(texts)},
                         {JG.EntDim.data(), static_cast<size_t>(dims)});
    // At most one point per text and dimension: room for all of them at
    // once, so that neither the set nor the command buffer grows by copying
    // (the buffer, when drained, for the lines between two drains).
    const size_t most = static_cast<size_t>(texts) + static_cast<size_t>(dims);
    served.Reserve(most);
    JG.ReserveMem(drain ? std::min<size_t>(most, kDrainLines +
                                                     TProgressLabel::kClockSteps)
                        : most);
    const bool whole =
        ServePhase(JG, choice, served, progress, drain, u"文字データ検索中", 0,
                   texts) &&
        ServePhase(JG, choice, served, progress, drain,
                   u"寸法図形データ検索中", texts, dims);
    // Each point served got its one command line.
    const int32_t placed = served.Served();
    // The served points go before the answer is encoded: after the
    // records, they and the answer are a big run's largest memory.
    served.Clear();
    if (whole) progress.Message(u"ファイル生成中です");
    return placed;
}

plat::ByteProducer PlacementAnswer(TJGdata& JG, const TPlaceChoice& choice,
                                   TProgressLabel& progress, int32_t& placed) {
    return [&JG, choice, &progress, &placed](const plat::ByteSink& sink) {
        JG.t_Mem.set_length(0);
        JG.t_MemN = 0;
        JG.S_Init();
        jww::AnswerEncoder answer(JG.MojiCode, sink);
        bool written = true;
        placed = RunPlacement(JG, choice, progress, [&](TJGdata& g) {
            return written = answer.Take(g);
        });
        return written && answer.Take(JG) && answer.Finish();
    };
}

void ReadSelection(TJGdata& JG, const std::u16string& file) {
    if (!file.empty()) JG.OpenTempFile(file);
    JG.S_Init();
}

void PlaceAnswer(TJGdata& JG, const TPlaceChoice& choice,
                 TProgressLabel& progress, const std::u16string& answerFile) {
    RunPlacement(JG, choice, progress);
    JG.SaveTempFile(answerFile);
}
