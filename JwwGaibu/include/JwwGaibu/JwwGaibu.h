// The exchange layer: the drawing container, the reader of the host's
// exchange file, the command writer, re-emission and entity building.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "JwwGaibu/JwwLines.h"

// Attributes every entity carries.
struct TJwwEntAttr {
    int32_t IPNo = 0;
    int32_t LGrp = 0;
    int32_t Lay = 0;
    int32_t Col = 0;
    int32_t Ltp = 0;
    int32_t Wid = 0;
    int32_t Attr = 0;
    bool operator==(const TJwwEntAttr&) const = default;
};

// One entry of the entity index.
struct TJwwEntNo {
    int32_t yn = 0;  // kind code (JwwKind)
    int32_t no = 0;  // position in the array of that kind
    bool operator==(const TJwwEntNo&) const = default;
};

struct TJwwEntLine {
    TJwwEntAttr att;
    int32_t CrvNo = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const TJwwEntLine&) const = default;
};

struct TJwwEntCircle {
    TJwwEntAttr att;
    double cx = 0, cy = 0, cr = 0;
    bool operator==(const TJwwEntCircle&) const = default;
};

struct TJwwEntArc {
    TJwwEntAttr att;
    double cx = 0, cy = 0, cr = 0;
    double sa = 0, ea = 0, he = 0, ka = 0;
    bool operator==(const TJwwEntArc&) const = default;
};

struct TJwwEntText {
    TJwwEntAttr att;
    int32_t no = 0;
    int32_t cc = 0;
    int32_t cn = 0;
    double mw = 0, mh = 0, md = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::u16string fo;
    std::u16string st;
    bool operator==(const TJwwEntText&) const = default;
};

struct TJwwEntPnt {
    TJwwEntAttr att;
    double px = 0, py = 0;
    bool operator==(const TJwwEntPnt&) const = default;
};

struct TJwwEntMark {
    TJwwEntAttr att;
    double px = 0, py = 0;
    double bai = 0, ang = 0;
    int32_t cod = 0;
    bool operator==(const TJwwEntMark&) const = default;
};

struct TJwwEntDim {
    TJwwEntAttr att;
    TJwwEntLine lin;
    TJwwEntText txt;
    bool operator==(const TJwwEntDim&) const = default;
};

struct TJwwEntBlk {
    TJwwEntAttr att;
    double px = 0, py = 0;
    std::u16string nam;
    bool operator==(const TJwwEntBlk&) const = default;
};

struct TJwwEntSld2 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const TJwwEntSld2&) const = default;
};

struct TJwwEntSld3 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    bool operator==(const TJwwEntSld3&) const = default;
};

struct TJwwEntSld4 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
    bool operator==(const TJwwEntSld4&) const = default;
};

// Solids "sc" and "se".
struct TJwwEntSldC {
    TJwwEntAttr att;
    int32_t Color = 0;
    double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
    int32_t fl = 0;
    bool operator==(const TJwwEntSldC&) const = default;
};

// Solids "so" and "sg".
struct TJwwEntSldD {
    TJwwEntAttr att;
    int32_t Color = 0;
    double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
    double ri = 0;
    bool operator==(const TJwwEntSldD&) const = default;
};

struct TJwwPLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const TJwwPLine&) const = default;
};

struct TJwwIndPoint {
    bool flg = false;
    double x = 0, y = 0;
    int32_t sta = 0;  // 0 none, 1 "-", 2 "ln", 3 "ci", 4 "ch"
    bool operator==(const TJwwIndPoint&) const = default;
};

struct TJwwMojisyu {
    double mw = 0, mh = 0, md = 0;
    int32_t mc = 0;
    bool operator==(const TJwwMojisyu&) const = default;
};

// Entity kind codes, the `yn` of the entity index.
namespace JwwKind {
constexpr int32_t Line = 1;
constexpr int32_t Circle = 2;
constexpr int32_t Arc = 3;
constexpr int32_t Text = 4;
constexpr int32_t Pnt = 5;
constexpr int32_t Mark = 6;
constexpr int32_t Dim = 7;
constexpr int32_t Blk = 8;
constexpr int32_t Sld2 = 9;
constexpr int32_t Sld3 = 10;
constexpr int32_t Sld4 = 11;
constexpr int32_t SldC = 12;
constexpr int32_t SldE = 13;
constexpr int32_t SldO = 14;
constexpr int32_t SldG = 15;
}  // namespace JwwKind

namespace jww {

// What the writer takes the host to have in force before its first
// command: the writer state after DataInit and after S_Init, every force
// flag set. The font is the host's default, with its angle brackets.
struct WriterDefaults {
    int32_t LGrp = 0, Lay = 0, Col = 1, Ltp = 1, Wid = 0;
    int32_t Mjs = 1;
    double MjsW = 2.0, MjsH = 2.0, MjsD = 0.0;
    int32_t MjsC = 1;
    int32_t Mbs = 0;
    std::u16string_view Font = u"<ＭＳ ゴシック>";
    int32_t PtCol = 1, SlCol = 0;
    bool operator==(const WriterDefaults&) const = default;
};
inline constexpr WriterDefaults kWriterDefaults{};

}  // namespace jww

struct TJGdataProbe;   // test access to the writer state
struct TJwwReadRules;  // the line rules of the reader (Reader.cpp)

class TJGdata {
    friend struct TJGdataProbe;
    friend struct TJwwReadRules;

private:
    // Writer state: while reading, the attributes in force for the next
    // entity; after S_Init, the memory of what was last sent.
    bool w_FlgLGrp = true, w_FlgLay = true, w_FlgCol = true, w_FlgLtp = true,
         w_FlgWid = true, w_FlgMjs = true, w_FlgMbs = true, w_FlgFont = true,
         w_FlgPCol = true, w_FlgSCol = true;
    int32_t w_IPNo = 0;
    int32_t w_LGrp = jww::kWriterDefaults.LGrp;
    int32_t w_Lay = jww::kWriterDefaults.Lay;
    int32_t w_Col = jww::kWriterDefaults.Col;
    int32_t w_Ltp = jww::kWriterDefaults.Ltp;
    int32_t w_Wid = jww::kWriterDefaults.Wid;
    int32_t w_Mjs = jww::kWriterDefaults.Mjs;
    double w_MjsW = jww::kWriterDefaults.MjsW;
    double w_MjsH = jww::kWriterDefaults.MjsH;
    double w_MjsD = jww::kWriterDefaults.MjsD;
    int32_t w_MjsC = jww::kWriterDefaults.MjsC;
    int32_t w_Mbs = jww::kWriterDefaults.Mbs;
    std::u16string w_Font{jww::kWriterDefaults.Font};
    int32_t w_Attr = 0;
    int32_t w_CrvNo = 0;
    bool w_CrvFl = false;
    bool w_DimFl = false;
    int32_t w_PtCol = jww::kWriterDefaults.PtCol;
    int32_t w_SlCol = jww::kWriterDefaults.SlCol;

public:
    // Drawing header.
    bool MojiCode = false;
    double Jikukaku = 0.0;
    std::u16string ZumenFile;
    std::vector<double> LGrpScale;       // 16, numbered 0-15
    double ZumenXsize = 0.0, ZumenYsize = 0.0;
    std::vector<TJwwMojisyu> Mojisyu;    // 11, numbered 1-10 (0 unused)
    std::vector<int32_t> RGB;            // 357, numbered 1-356 (0 unused)
    bool Zusun = false;
    double AreaX1 = 0.0, AreaY1 = 0.0, AreaX2 = 0.0, AreaY2 = 0.0;

    // Current settings: the first line of each kind in the host's file.
    int32_t CurLGrp = 0, CurLay = 0, CurCol = 1, CurLtp = 1, CurWid = 0,
            CurMjs = 1;
    double CurMjsW = 2.0, CurMjsH = 2.0, CurMjsD = 0.0;
    int32_t CurMjsC = 1;
    std::u16string CurFont;

    // Indicated points and layer tables.
    std::vector<TJwwIndPoint> IPoints;   // 100, positions 0-99
    int32_t IPointN = 0;
    bool WidF = false;
    std::vector<int32_t> LGrpStat;       // 16
    std::vector<std::u16string> LGrpName;  // 16
    std::vector<int32_t> LayStat;        // 256, group * 16 + layer
    std::vector<std::u16string> LayName;   // 256, group * 16 + layer

    // Entities: the index, then each kind's count and array.
    int32_t EntN = 0;
    std::vector<TJwwEntNo> EntNo;
    int32_t EntLineN = 0;
    std::vector<TJwwEntLine> EntLine;
    TJwwEntLine EntSunLine;  // dimension line waiting for its "cs" text
    int32_t EntCircN = 0;
    std::vector<TJwwEntCircle> EntCirc;
    int32_t EntArcN = 0;
    std::vector<TJwwEntArc> EntArc;
    int32_t EntTextN = 0;
    std::vector<TJwwEntText> EntText;
    int32_t EntPntN = 0;
    std::vector<TJwwEntPnt> EntPnt;
    int32_t EntMarkN = 0;
    std::vector<TJwwEntMark> EntMark;
    int32_t EntDimN = 0;
    std::vector<TJwwEntDim> EntDim;
    int32_t EntBlkN = 0;
    std::vector<TJwwEntBlk> EntBlk;
    int32_t EntSld2N = 0;
    std::vector<TJwwEntSld2> EntSld2;
    int32_t EntSld3N = 0;
    std::vector<TJwwEntSld3> EntSld3;
    int32_t EntSld4N = 0;
    std::vector<TJwwEntSld4> EntSld4;
    int32_t EntSldCN = 0;
    std::vector<TJwwEntSldC> EntSldC;
    int32_t EntSldEN = 0;
    std::vector<TJwwEntSldC> EntSldE;
    int32_t EntSldON = 0;
    std::vector<TJwwEntSldD> EntSldO;
    int32_t EntSldGN = 0;
    std::vector<TJwwEntSldD> EntSldG;

    // Buffers.
    int32_t t_MemN = 0;
    TJwwLines t_Mem;  ///< the command lines, one buffer for all of them
    int32_t t_PLineN = 0;
    std::vector<TJwwPLine> t_PLine;
    int32_t aCol = 0, aSCol = 0;

    // Lifetime (Create / Destroy).
    TJGdata();
    virtual ~TJGdata();
    TJGdata(const TJGdata&) = delete;
    TJGdata& operator=(const TJGdata&) = delete;

    void DataInit();
    void DataFree();
    void SetEntNo(int32_t a_yn, int32_t a_no);
    void SetEntAttr(TJwwEntAttr& at) const;
    static void CopyEntAttr(TJwwEntAttr& a1, TJwwEntAttr a2);

    // Reading the host's exchange file.
    bool OpenTempFile(const std::u16string& fn);
    // The same from the file's bytes, as OpenTempFile has read them.
    void ReadTempBytes(std::string_view bytes);

    // Command buffer and answer file.
    void SendMem(const std::u16string& s);
    // Room for `more` further command lines at once, for a caller that
    // knows how many it will send; only a hint, the buffer grows anyway.
    void ReserveMem(size_t more);
    void S_Init();
    void S_Comment(const std::u16string& s);
    void S_Area();
    bool SaveTempFile(const std::u16string& fn);

    // Attribute commands.
    void S_LGrp(int32_t lgrp);
    void S_Lay(int32_t lay);
    void S_Col(int32_t col, int32_t mode);
    void S_Ltp(int32_t ltp, int32_t mode);
    void S_Wid(int32_t wid);
    void S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col,
               int32_t mode);
    void S_Mbs(int32_t mbs);
    void S_Font(const std::u16string& fnt);
    void S_PCol(int32_t col, int32_t mode);
    void S_SCol(int32_t col);
    void S_SColRGB(int32_t r, int32_t g, int32_t b);
    void S_Attr(int32_t att);
    void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);
    void S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4,
                int32_t at5);
    static int32_t GetColorDisp(int32_t col);

    // Points and markers.
    void S_Ten(double x, double y);
    void S_Mark(double x, double y, double bai, double ang, int32_t cod);

    // Lines, polylines, circles, arcs and solids.
    void S_Line(double x1, double y1, double x2, double y2);
    void S_PLineStart();
    void S_PLineEnd();
    void S_PLineReset();
    void S_PLineSet(double px1, double py1, double px2, double py2);
    void S_PLine();
    void S_Circle(double x, double y, double r);
    void S_Arc(double x, double y, double r, double sa, double ea, double h,
               double ka);
    void S_Solid2(double x1, double y1, double x2, double y2);
    void S_Solid3(double x1, double y1, double x2, double y2, double x3,
                  double y3);
    void S_Solid4(double x1, double y1, double x2, double y2, double x3,
                  double y3, double x4, double y4);
    void S_SolidC(double x, double y, double r, double h, double ka,
                  double sa, double da, int32_t cod);
    void S_SolidD(double x, double y, double r, double h, double ka,
                  double sa, double da, int32_t cod);
    void S_SolidO(double x, double y, double r, double h, double ka,
                  double sa, double da, double ri);
    void S_SolidG(double x, double y, double r, double h, double ka,
                  double sa, double da, double ri);

    // Texts and dimensions.
    void S_Text(int32_t no, double x1, double y1, double x2, double y2,
                const std::u16string& m);
    void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1,
               double ty1, double tx2, double ty2, const std::u16string& m);

    // Re-emission of the whole container.
    void S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                  int32_t a6, int32_t a7, int32_t a8);
    void S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                   int32_t a5, int32_t a6, int32_t a7, int32_t a8);
    void StopJwwGaibu();

    // Attribute setters for building entities in memory.
    void A_LGrp(int32_t lgrp);
    void A_Lay(int32_t lay);
    void A_Col(int32_t col, int32_t mode);
    void A_Ltp(int32_t ltp, int32_t mode);
    void A_Wid(int32_t wid);
    void A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col,
               int32_t mode);
    void A_Mbs(int32_t mbs);
    void A_Font(const std::u16string& fnt);
    void A_PCol(int32_t col, int32_t mode);
    void A_SCol(int32_t col);
    void A_SColRGB(int32_t r, int32_t g, int32_t b);
    void A_Attr(int32_t att);

    // Appenders, with the writer's attributes or an explicit one.
    void A_Line(double ax1, double ay1, double ax2, double ay2);
    void A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2,
                double ay2);
    void A_Ten(double ax, double ay);
    void A_Ten(const TJwwEntAttr& at, double ax, double ay);
    void A_Mark(double ax, double ay, double abai, double aang, int32_t acod);
    void A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai,
                double aang, int32_t acod);
    void A_Circle(double ax, double ay, double ar);
    void A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar);
    void A_Arc(double ax, double ay, double ar, double asa, double aea,
               double ah, double aka);
    void A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar,
               double asa, double aea, double ah, double aka);
    void A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2,
                const std::u16string& am);
    void A_Text(const TJwwEntAttr& at, int32_t ano, double ax1, double ay1,
                double ax2, double ay2, const std::u16string& am);
    void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1,
               double ty1, double tx2, double ty2, const std::u16string& m);
    void A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2,
               double ly2, double tx1, double ty1, double tx2, double ty2,
               const std::u16string& m);
    void A_Solid2(double ax1, double ay1, double ax2, double ay2);
    void A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2,
                  double ay2);
    void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3,
                  double ay3);
    void A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2,
                  double ay2, double ax3, double ay3);
    void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3,
                  double ay3, double ax4, double ay4);
    void A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2,
                  double ay2, double ax3, double ay3, double ax4, double ay4);
    void A_SolidC(double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada, int32_t acod);
    void A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar,
                  double ah, double aka, double asa, double ada,
                  int32_t acod);
    void A_SolidD(double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada, int32_t acod);
    void A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar,
                  double ah, double aka, double asa, double ada,
                  int32_t acod);
    void A_SolidO(double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada, double ari);
    void A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar,
                  double ah, double aka, double asa, double ada, double ari);
    void A_SolidG(double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada, double ari);
    void A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar,
                  double ah, double aka, double asa, double ada, double ari);

private:
    void ReadTempLine(std::u16string_view line);
    int32_t GetColNo(int32_t c) const;
    int32_t GetLtpNo(int32_t t) const;

    // Text kind, size, colour, Mbs value and font of a built text.
    void SetTextStyle(TJwwEntText& t) const;

    // Re-emission: one entry of the index, then one operation per kind.
    void S_EntOne(int32_t yn, int32_t no, int32_t a1, int32_t a2, int32_t a3,
                  int32_t a4, int32_t a5, int32_t a6, int32_t a7, int32_t a8);
    void S_EntLine(int32_t no, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                   int32_t a5);
    void S_EntPLine(int32_t no, int32_t p, int32_t& k, int32_t a1, int32_t a2,
                    int32_t a3, int32_t a4, int32_t a5);
    void S_EntCirc(int32_t no, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                   int32_t a5);
    void S_EntArc(int32_t no, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                  int32_t a5);
    void S_EntText(int32_t no, int32_t a1, int32_t a2, int32_t a6,
                   int32_t a7);
    void S_EntPnt(int32_t no, int32_t a1, int32_t a2, int32_t a3, int32_t a5);
    void S_EntMark(int32_t no, int32_t a1, int32_t a2, int32_t a3,
                   int32_t a5);
    void S_EntDim(int32_t no, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                  int32_t a5, int32_t a6, int32_t a7);
    void S_EntSld2(int32_t no, int32_t a1, int32_t a2, int32_t a3, int32_t a8,
                   int32_t a5);
    void S_EntSld3(int32_t no, int32_t a1, int32_t a2, int32_t a3,
                   int32_t a8);
    void S_EntSld4(int32_t no, int32_t a1, int32_t a2, int32_t a3,
                   int32_t a8);
    void S_EntSldC(int32_t no, int32_t a1, int32_t a2, int32_t a3,
                   int32_t a8);
    void S_EntSldE(int32_t no, int32_t a1, int32_t a2, int32_t a3, int32_t a8,
                   int32_t a5);
    void S_EntSldO(int32_t no, int32_t a1, int32_t a2, int32_t a3,
                   int32_t a8);
    void S_EntSldG(int32_t no, int32_t a1, int32_t a2, int32_t a3,
                   int32_t a8);
};
