// Text and number helpers shared by the exchange layer and the tool.
// Texts are UTF-16 code units; every position is 0-based.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "MyFunc/Platform.h"

// One served base point of the placement run; `mode` is never set or read.
struct T1pField {
    double x = 0.0;
    double y = 0.0;
    int32_t mode = 0;
};

// Numbers as text: the exact forms the host reads and writes.
int32_t TextToInt(const std::u16string& s);
std::u16string IntToText(int32_t v);
double TextToFloat(const std::u16string& s);
std::u16string FloatToText(double v);

// Views over UTF-16 for the hot paths (same rules as the string forms).
int32_t TextToInt(std::u16string_view s);
double TextToFloat(std::u16string_view s);
// Literals: a plain u"..." would match both forms above.
int32_t TextToInt(const char16_t* s);
double TextToFloat(const char16_t* s);
// Appends FloatToText(v) / IntToText(v) to out without a temporary.
void AppendFloatText(std::u16string& out, double v);
void AppendIntText(std::u16string& out, int32_t v);

double PointDistance(double x1, double y1, double x2, double y2);

int32_t TextLength(const std::u16string& s);
std::u16string CharAt(const std::u16string& s, int32_t index);
int32_t TextPos(const std::u16string& sub, const std::u16string& s);
std::u16string TextFrom(const std::u16string& s, int32_t index);
std::u16string TextMid(const std::u16string& s, int32_t index, int32_t count);
std::u16string StripSpaces(const std::u16string& s);
bool IsHalfWidth(const std::u16string& c);
int32_t SurrogateKind(const std::u16string& c);

bool FileFound(const std::u16string& fn);
bool DeleteFileSafe(const std::u16string& fn);
// Writes fn whole or not at all: a new file renamed over it; where its
// folder takes no new file, fn itself in place; when that fails too, fn
// is deleted, so that no half-written file stays behind. True when the
// bytes were written. The producer may run twice (once per form).
bool SaveFileWhole(const std::u16string& fn, const plat::ByteProducer& bytes);
bool SaveFileWhole(const std::u16string& fn, std::string_view bytes);
bool EscPressed();

int32_t MakeRGB(int32_t r, int32_t g, int32_t b);
