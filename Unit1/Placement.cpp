#include "Unit1/Placement.h"

#include <algorithm>
#include <utility>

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

void AddBasePoint(TJGdata& JG, const TPlaceChoice& choice,
                  TBasePointSet& served, double x, double y) {
    if (!served.Serve(x, y)) return;
    if (choice.stp == 0) {
        JG.S_Ten(x, y);
    } else {
        JG.S_Mark(x, y, choice.tm2, 0, -(choice.tm1 + 1));
    }
}

void RunPlacement(TJGdata& JG, const TPlaceChoice& choice,
                  TBasePointSet& served, TProgressLabel& progress) {
    if (JG.Zusun) JG.SendMem(u"bz");
    JG.S_LGrp(JG.CurLGrp);
    JG.S_Lay(JG.CurLay);
    JG.S_Col(choice.col, 1);
    JG.S_PCol(choice.col, 1);
    JG.S_Ltp(1, 0);
    JG.S_Wid(0);

    served.Clear();
    // At most one point per text and dimension: room for all of them at
    // once, so that neither the set nor the command buffer grows by copying.
    const size_t most = static_cast<size_t>(std::max(JG.EntTextN, 0)) +
                        static_cast<size_t>(std::max(JG.EntDimN, 0));
    served.Reserve(most);
    JG.ReserveMem(most);
    // The served-point table is looked up at random: its slots for the
    // point a few texts ahead are fetched while this one is served.
    constexpr int32_t kAhead = 16;
    for (int32_t i = 0; i < JG.EntTextN; ++i) {
        progress.Step(u"文字データ検索中", i + 1, JG.EntTextN);
        if (i + kAhead < JG.EntTextN) {
            const TJwwEntText& ahead = JG.EntText[i + kAhead];
            served.Prefetch(ahead.x1, ahead.y1);
        }
        const TJwwEntText& t = JG.EntText[i];
        AddBasePoint(JG, choice, served, t.x1, t.y1);
    }
    for (int32_t i = 0; i < JG.EntDimN; ++i) {
        progress.Step(u"寸法図形データ検索中", i + 1, JG.EntDimN);
        if (i + kAhead < JG.EntDimN) {
            const TJwwEntText& ahead = JG.EntDim[i + kAhead].txt;
            served.Prefetch(ahead.x1, ahead.y1);
        }
        const TJwwEntText& t = JG.EntDim[i].txt;
        AddBasePoint(JG, choice, served, t.x1, t.y1);
    }
    served.Clear();
    progress.Message(u"ファイル生成中です");
}

void ReadSelection(TJGdata& JG, const std::u16string& file) {
    if (!file.empty()) JG.OpenTempFile(file);
    JG.S_Init();
}

void PlaceAnswer(TJGdata& JG, const TPlaceChoice& choice,
                 TProgressLabel& progress, const std::u16string& answerFile) {
    {
        // The served points are released before the answer is encoded:
        // the two are the largest memory of a big run after the records.
        TBasePointSet served;
        RunPlacement(JG, choice, served, progress);
    }
    JG.SaveTempFile(answerFile);
}
