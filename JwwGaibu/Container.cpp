// The drawing container: defaults, lifetime, the entity index.
#include "JwwGaibu/EntityKinds.h"
#include "JwwGaibu/JwwGaibu.h"
#include "JwwGaibu/JwwInternal.h"

// Checked mode is on in a debug build of the library.
#ifdef NDEBUG
constexpr bool kCheckedByDefault = false;
#else
constexpr bool kCheckedByDefault = true;
#endif

TJGdata::TJGdata() : w_Checked(kCheckedByDefault) {
    RGB.assign(357, 0);  // numbered 1-356; kept by DataInit
    DataInit();
}

// Also serves as a reset of a used container: the lists are assigned anew, while RGB keeps its
// colours and is only corrected in length.
void TJGdata::DataInit() {
    MojiCode = false;
    Jikukaku = 0.0;
    ZumenFile.clear();
    LGrpScale.assign(16, 1.0);
    ZumenXsize = 1189.0;
    ZumenYsize = 841.0;
    // Kinds 1-10 start at 3 by 3 with colour 2. Slot 0 is cleared next, because kind 0 takes its
    // values from the w_Mjs fields.
    Mojisyu.assign(11, TJwwMojisyu{3.0, 3.0, 0.0, 2});
    Mojisyu[0] = TJwwMojisyu{};
    if (RGB.size() != 357) RGB.resize(357, 0);
    Zusun = false;
    AreaX1 = AreaY1 = AreaX2 = AreaY2 = 0.0;

    CurLGrp = 0;
    CurLay = 0;
    CurCol = 1;
    CurLtp = 1;
    CurWid = 0;
    CurMjs = 1;
    CurMjsW = 2.0;
    CurMjsH = 2.0;
    CurMjsD = 0.0;
    CurMjsC = 1;
    CurFont.clear();

    LGrpStat.assign(16, 0);
    LGrpName.assign(16, std::u16string());
    // 16 layers in each of 16 groups give 256 entries.
    LayStat.assign(256, 0);
    LayName.assign(256, std::u16string());
    IPoints.assign(100, TJwwIndPoint{});
    IPointN = 0;
    WidF = false;

    S_Init();  // the writer's defaults
    w_IPNo = 0;
    w_Attr = 0;
    w_CrvNo = 0;
    w_CrvFl = false;
    w_DimFl = false;

    EntSunLine = TJwwEntLine{};
    EntSunLine.att.Col = 1;
    EntSunLine.att.Ltp = 1;
    EntSunLine.x2 = 1.0;

    EntN = 0;
    EntNo = {};
    jww::ForEachKind([this](const auto& kind) {
        // Count and array are cleared together; a count left over would make the next append index
        // past the old entries.
        this->*kind.count = 0;
        this->*kind.array = {};  // released, not only emptied
    });
    t_MemN = 0;
    t_Mem = {};
    t_PLineN = 0;
    t_PLine = {};
    aCol = 0;
    aSCol = 0;
}

void TJGdata::DataFree() {
    // Counts are left as they are; only DataInit or destruction may follow.
    LGrpStat = {};
    LGrpName = {};
    LayStat = {};
    LayName = {};
    IPoints = {};
    EntNo = {};
    jww::ForEachKind([this](const auto& kind) { this->*kind.array = {}; });
    t_Mem = {};
    t_PLine = {};
}

void TJGdata::SetEntNo(int32_t a_yn, int32_t a_no) {
    // Adds only the index pair, no record. AppendEntity passes the count before its increment, so
    // `a_no` is a zero-based position.
    jww::AppendIndex(*this, a_yn, a_no);
}

void TJGdata::SetEntAttr(TJwwEntAttr& at) const {
    at.IPNo = w_IPNo;
    at.LGrp = w_LGrp;
    at.Lay = w_Lay;
    // Always the general colour; points, markers and texts overwrite it after this call.
    at.Col = w_Col;
    at.Ltp = w_Ltp;
    at.Wid = w_Wid;
    at.Attr = w_Attr;
}

// `a2` is a copy, so it may come from `a1` itself.
void TJGdata::CopyEntAttr(TJwwEntAttr& a1, TJwwEntAttr a2) { a1 = a2; }
