// Test access to the private writer state of TJGdata.
#pragma once

#include "JwwGaibu/JwwGaibu.h"

#define K327_PROBE_FIELD(name) \
    static auto& name(TJGdata& g) { return g.name; }

struct TJGdataProbe {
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
    static int32_t GetColNo(const TJGdata& g, int32_t c) {
        return g.GetColNo(c);
    }
    static int32_t GetLtpNo(const TJGdata& g, int32_t t) {
        return g.GetLtpNo(t);
    }
};

#undef K327_PROBE_FIELD
