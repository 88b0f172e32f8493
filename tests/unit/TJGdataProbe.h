// Test access to the private writer state of TJGdata.
#pragma once

#include "JwwGaibu/JwwGaibu.h"

#define K327_PROBE_FIELD(name) \
    static auto& name(TJGdata& g) { return g.name; }

namespace jww {

// The friend that TJGdata names for its own tests.
struct WriterStateAccess {
    K327_PROBE_FIELD(w_FlgLGrp)
    K327_PROBE_FIELD(w_FlgLay)
    K327_PROBE_FIELD(w_FlgCol)
    K327_PROBE_FIELD(w_FlgLtp)
    K327_PROBE_FIELD(w_FlgWid)
    K327_PROBE_FIELD(w_FlgMjs)
    K327_PROBE_FIELD(w_FlgMbs)
    K327_PROBE_FIELD(w_FlgFont)
    K327_PROBE_FIELD(w_FlgPCol)
    K327_PROBE_FIELD(w_FlgSCol)
    K327_PROBE_FIELD(w_IPNo)
    K327_PROBE_FIELD(w_LGrp)
    K327_PROBE_FIELD(w_Lay)
    K327_PROBE_FIELD(w_Col)
    K327_PROBE_FIELD(w_Ltp)
    K327_PROBE_FIELD(w_Wid)
    K327_PROBE_FIELD(w_Mjs)
    K327_PROBE_FIELD(w_MjsW)
    K327_PROBE_FIELD(w_MjsH)
    K327_PROBE_FIELD(w_MjsD)
    K327_PROBE_FIELD(w_MjsC)
    K327_PROBE_FIELD(w_Mbs)
    K327_PROBE_FIELD(w_Font)
    K327_PROBE_FIELD(w_Attr)
    K327_PROBE_FIELD(w_CrvNo)
    K327_PROBE_FIELD(w_CrvFl)
    K327_PROBE_FIELD(w_DimFl)
    K327_PROBE_FIELD(w_PtCol)
    K327_PROBE_FIELD(w_SlCol)
    // The tracked writer state, in the shape of its defaults.
    static jww::WriterDefaults WriterState(const TJGdata& g) {
        return {g.w_LGrp, g.w_Lay,  g.w_Col,   g.w_Ltp,  g.w_Wid,
                g.w_Mjs,  g.w_MjsW, g.w_MjsH,  g.w_MjsD, g.w_MjsC,
                g.w_Mbs,  g.w_Font, g.w_PtCol, g.w_SlCol};
    }
    // Every force flag set: the next command of each kind is sent.
    static bool AllForced(const TJGdata& g) {
        return g.w_FlgLGrp && g.w_FlgLay && g.w_FlgCol && g.w_FlgLtp &&
               g.w_FlgWid && g.w_FlgMjs && g.w_FlgMbs && g.w_FlgFont &&
               g.w_FlgPCol && g.w_FlgSCol;
    }
    static int32_t GetColNo(const TJGdata& g, int32_t c) {
        return g.GetColNo(c);
    }
    static int32_t GetLtpNo(const TJGdata& g, int32_t t) {
        return g.GetLtpNo(t);
    }
};

}  // namespace jww

using TJGdataProbe = jww::WriterStateAccess;

#undef K327_PROBE_FIELD
