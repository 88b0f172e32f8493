// The reader's observer: told the encoding and every line ignored or read
// only partly, with its number; the container the same as without it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JwwGaibu/EntityKinds.h"
#include "JwwGaibu/JwwGaibu.h"
#include "ReaderTestFiles.h"
#include "Utf16Bytes.h"

namespace {

using namespace std::string_literals;
using Why = TJwwReadProblem;

struct Seen {
    int64_t line;
    Why why;
    int token;
    bool operator==(const Seen&) const = default;
};

class Recorder : public TJwwReadObserver {
public:
    void Encoding(plat::TextEncoding e, bool valid) override {
        encoding = e;
        decodable = valid;
    }
    void Note(const TJwwReadNote& n) override {
        seen.push_back({n.line, n.problem, n.token});
        if (n.token >= 0) words.emplace_back(n.word);
    }
    plat::TextEncoding encoding = plat::TextEncoding::Legacy;
    bool decodable = false;
    std::vector<Seen> seen;
    std::vector<std::u16string> words;
};

// What a reading leaves in the container, for comparing two readings.
void ExpectSameContainer(const TJGdata& a, const TJGdata& b) {
    EXPECT_EQ(a.MojiCode, b.MojiCode);
    EXPECT_EQ(a.EntN, b.EntN);
    EXPECT_EQ(a.EntNo, b.EntNo);
    jww::ForEachKind([&](const auto& kind) {
        EXPECT_EQ(a.*kind.count, b.*kind.count) << kind.name;
        EXPECT_EQ(a.*kind.array, b.*kind.array) << kind.name;
    });
    EXPECT_EQ(a.CurLGrp, b.CurLGrp);
    EXPECT_EQ(a.CurCol, b.CurCol);
    EXPECT_EQ(a.IPoints, b.IPoints);
    EXPECT_EQ(a.IPointN, b.IPointN);
    EXPECT_EQ(a.LGrpStat, b.LGrpStat);
    EXPECT_EQ(a.LayName, b.LayName);
    EXPECT_EQ(a.EntSunLine, b.EntSunLine);
}

std::vector<Seen> Notes(const std::string& bytes, Recorder* r = nullptr) {
    Recorder local;
    Recorder& rec = r ? *r : local;
    TJGdata watched, plain;
    watched.ReadTempBytes(bytes, &rec);
    plain.ReadTempBytes(bytes);
    ExpectSameContainer(watched, plain);
    return rec.seen;
}

TEST(ReaderObserver, EachKindOfProblemWithItsLineAndToken) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<Seen> seen;
    };
    const Case cases[] = {
        {"a clean file", "lg1\nlc3\nci 0 0 5\nch 1 2 1 0 \"a b\n", {}},
        {"blank lines are no problem", "\n   \n\"\nci 0 0 5\n", {}},
        {"unknown code", "lg1\nfrob 1 2\n", {{2, Why::UnknownCode, 0}}},
        {"a known code with too few tokens",
         "ci 0 0 5 0\npt 1 2 3 4\nhs 1 2\nch 1 2 3 4\n",
         {{1, Why::TooFewTokens, 0},
          {2, Why::TooFewTokens, 0},
          {3, Why::TooFewTokens, 0},
          {4, Why::TooFewTokens, 0}}},
        {"unreadable numbers, not zeros",
         "0 0 abc 10\nci 0 0 -0.0\nlcx\nlc0\nlg\nlgZ\nly0\nci 1,5 0 1\n"
         "pt 1 2 1 0 x\npt 1 2 1 0 $0\n",
         {{1, Why::UnreadableNumber, 2},
          {3, Why::UnreadableNumber, 0},
          {5, Why::UnreadableNumber, 0},
          {6, Why::UnreadableNumber, 0},
          {8, Why::UnreadableNumber, 1},
          {9, Why::UnreadableNumber, 5}}},
        {"numbers out of range", "hp0 1 2\nhp100 1 2\nhp99 1 2\ncc9\ncc8\n",
         {{1, Why::OutOfRange, 0},
          {2, Why::OutOfRange, 0},
          {4, Why::OutOfRange, 0}}},
        {"a text cut at its first space", "ch 1 2 1 0 ab cd\n",
         {{1, Why::TextCut, 5}}},
        {"CR, LF and CR LF each end one line", "x\ry\r\nz\n\nw",
         {{1, Why::UnknownCode, 0},
          {2, Why::UnknownCode, 0},
          {3, Why::UnknownCode, 0},
          {5, Why::UnknownCode, 0}}},
        {"a NUL ends the reading", "ci 0 0 1\nci 0 0 2\0\nfrob\n"s,
         {{2, Why::NulEndsText, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Notes(c.bytes), c.seen);
    }
}

TEST(ReaderObserver, TheWordsOfTheNotes) {
    Recorder r;
    Notes("frob 1\nci 0 0 x\nch 1 2 1 0 ab cd\n", &r);
    EXPECT_EQ(r.words, (std::vector<std::u16string>{u"frob", u"x", u"ab"}));
}

TEST(ReaderObserver, Encodings) {
    struct Case {
        const char* what;
        std::string bytes;
        plat::TextEncoding encoding;
        bool decodable;
    };
    const Case cases[] = {
        {"UTF-8 with mark", "\xEF\xBB\xBF" "ci 0 0 5\n",
         plat::TextEncoding::Utf8, true},
        {"UTF-8 mark on bytes that are not UTF-8", "\xEF\xBB\xBF" "\xFF\n",
         plat::TextEncoding::Utf8, false},
        {"UTF-16 LE", reader_test::Utf16Bytes(u"ci 0 0 5", false),
         plat::TextEncoding::Utf16LE, true},
        {"UTF-16 BE", reader_test::Utf16Bytes(u"ci 0 0 5", true),
         plat::TextEncoding::Utf16BE, true},
        {"no mark", "ci 0 0 5\n", plat::TextEncoding::Legacy, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder r;
        Notes(c.bytes, &r);
        EXPECT_EQ(r.encoding, c.encoding);
        EXPECT_EQ(r.decodable, c.decodable);
    }
}

// Bytes the code page has no character for, in the legacy code page only;
// the lines are counted as the reader counts them.
TEST(ReaderObserver, BytesNotInTheCodePage) {
    const std::string bad = "\x81 ";  // a lead byte before no trail byte
    EXPECT_EQ(Notes("ci 0 0 5\r\nch 1 2 1 0 \"\x82\xA0" + bad +
                    "\r\n\r\nch 1 2 1 0 \"\x81\x45\rch 1 2 1 0 \"" + bad +
                    "\n"),
              (std::vector<Seen>{{2, Why::NotInCodePage, -1},
                                 {5, Why::NotInCodePage, -1}}));
    EXPECT_EQ(Notes("\xEF\xBB\xBF" "ch 1 2 1 0 \"\xE3\x81\x82\n"),
              std::vector<Seen>{});
}

// Where in a line: every unreadable token, each with its column in
// characters; the one-digit codes (cc, lg, ly) and the number of hhp.
TEST(ReaderObserver, EveryUnreadableTokenWithItsColumn) {
    struct Place {
        int64_t line;
        Why why;
        int column;
        std::u16string word;
        bool operator==(const Place&) const = default;
    };
    class Columns : public Recorder {
    public:
        void Note(const TJwwReadNote& n) override {
            places.push_back({n.line, n.problem, n.column, std::u16string(n.word)});
        }
        std::vector<Place> places;
    } r;
    Notes("ci a 0 b\nccx\nhhpx\nhhp7ch\nlg10\nlyF\ncc12\n"
          "ch 1 y 1 0 \"a z\n0 0 0 a\"b\n",
          &r);
    EXPECT_EQ(r.places,
              (std::vector<Place>{{1, Why::UnreadableNumber, 4, u"a"},
                                  {1, Why::UnreadableNumber, 8, u"b"},
                                  {2, Why::UnreadableNumber, 1, u"ccx"},
                                  {3, Why::UnreadableNumber, 1, u"hhpx"},
                                  {5, Why::DigitsIgnored, 1, u"lg10"},
                                  {7, Why::DigitsIgnored, 1, u"cc12"},
                                  {8, Why::UnreadableNumber, 6, u"y"},
                                  // joined across its quote mark
                                  {9, Why::UnreadableNumber, 7, u"ab"}}));
    // A character beyond U+FFFF counts as one column.
    Columns wide;
    Notes(reader_test::Utf16Bytes(u"ch 1 2 1 0 \"\U0001F600 x\nci \U0001F600 0 1",
                                  false),
          &wide);
    ASSERT_EQ(wide.places.size(), 1u);
    EXPECT_EQ(wide.places[0].column, 4);
}

// The lines the host writes that carry nothing to read are no findings,
// and every line is told with what it is to the reader.
TEST(ReaderObserver, EveryLineWithItsRole) {
    using Role = TJwwLineRole;
    class Roles : public Recorder {
    public:
        void Line(int64_t line, std::u16string_view,
                  TJwwLineRole role) override {
            roles.emplace_back(line, role);
        }
        std::vector<std::pair<int64_t, Role>> roles;
    } r;
    EXPECT_EQ(Notes("hq\nhzk 1 2\nhk 0\n\nlgn A\nly1\nlc3\npl\n0 0 1 1\n"
                    "ch 1 2 1 0 a\nci 0 0 5\nfrob\nhq 1 2 3\n",
                    &r),
              (std::vector<Seen>{{12, Why::UnknownCode, 0},
                                 {13, Why::UnreadableNumber, 0}}));
    EXPECT_EQ(r.roles, (std::vector<std::pair<int64_t, Role>>{
                           {1, Role::Skipped},
                           {2, Role::Skipped},
                           {3, Role::Header},
                           {5, Role::LayerName},
                           {6, Role::Layer},
                           {7, Role::Attribute},
                           {8, Role::Structure},
                           {9, Role::FourNumbers},
                           {10, Role::Text},
                           {11, Role::Entity},
                           {12, Role::Ignored},
                           // four tokens stay a line, as before
                           {13, Role::FourNumbers}}));
}

// A lone half of a surrogate pair in a UTF-16 file, with its column.
TEST(ReaderObserver, LoneSurrogates) {
    struct Recorded : Recorder {
        void Note(const TJwwReadNote& n) override {
            Recorder::Note(n);
            columns.push_back(n.column);
        }
        std::vector<int> columns;
    } r;
    const std::u16string text = u"ch 1 2 1 0 \"a\xD800" u"b\nci 0 0 5\n"
                                u"ch 1 2 1 0 \"\U0001F600\xDC00";
    EXPECT_EQ(Notes(reader_test::Utf16Bytes(text, false), &r),
              (std::vector<Seen>{{1, Why::LoneSurrogate, -1},
                                 {3, Why::LoneSurrogate, -1}}));
    EXPECT_EQ(r.columns, (std::vector<int>{14, 14}));
}

// A lead byte just before a line feed (or a lone CR) takes the line end
// with it: the next line is read as part of this one. The note says so,
// and the lines after keep the file's numbers.
TEST(ReaderObserver, ALeadByteThatTakesTheLineEnd) {
    struct Recorded : Recorder {
        void Note(const TJwwReadNote& n) override {
            Recorder::Note(n);
            bytes.push_back(n.byte);
        }
        std::vector<int64_t> bytes;
    } r;
    EXPECT_EQ(Notes("ch 1 2 1 0 \"a\x81\nci 0 0 5\nfrob\n"
                    "ch 1 2 1 0 \"b\x81\rci 0 0 5\rfrob\r"
                    "ch 1 2 1 0 \"c\x81\r\nfrob\n",
                    &r),
              (std::vector<Seen>{{1, Why::LineEndSwallowed, -1},
                                 {4, Why::LineEndSwallowed, -1},
                                 {7, Why::NotInCodePage, -1},
                                 {3, Why::UnknownCode, 0},
                                 {6, Why::UnknownCode, 0},
                                 {8, Why::UnknownCode, 0}}));
    EXPECT_EQ(r.bytes, (std::vector<int64_t>{13, 42, 71, -1, -1, -1}));
}

// Line numbers run on across the blocks a large file is read in.
TEST(ReaderObserver, LineNumbersAcrossBlocks) {
    const std::string lines = reader_test::TextLines(60'000, true, "\n");
    EXPECT_EQ(Notes(reader_test::WithMark(lines + "frob\n")),
              (std::vector<Seen>{{60'001, Why::UnknownCode, 0}}));
}

}  // namespace
