// A long command's progress on the terminal (see Progress.h).
#include "jwg/Progress.h"

#include <algorithm>

#include "MyFunc/MyFunc.h"
#include "MyFunc/Platform.h"
#include "MyFunc/Utf.h"

namespace jwg {

namespace {

// The columns a text takes on a terminal: two for a character outside
// ASCII (the captions' Japanese is full-width), one for the others.
size_t Columns(std::string_view utf8) {
    size_t n = 0;
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            n += 1;
        else if (b >= 0xC0)  // the lead byte of a character
            n += 2;
    }
    return n;
}

}  // namespace

Progress::Progress(std::string_view sub)
    : sub_(sub),
      shown_(plat::IsTerminal(plat::Stream::Err) &&
             !plat::IsTerminal(plat::Stream::Out)),
      start_(Clock::now()) {}

Progress::~Progress() { Clear(); }

void Progress::Step(std::string_view phase, int64_t done, int64_t total) {
    if (!shown_ || total <= 0) return;
    const int64_t percent = done * 100 / total;
    // The clock is read only when the line would change.
    if (percent == percent_ && phase == phase_) return;
    const auto now = Clock::now();
    if (now - start_ < kDelay || now - last_ < kInterval) return;
    percent_ = percent;
    phase_ = phase;
    last_ = now;
    std::string text(phase);
    (text += ' ') += jww::Utf16ToUtf8(IntToText(static_cast<int32_t>(percent)));
    Show(text + '%');
}

void Progress::Step(TJwwStage stage, int64_t done, int64_t total) {
    Step(stage == TJwwStage::Reading ? "reading" : "re-emitting", done, total);
}

void Progress::Caption(std::u16string_view caption) {
    if (!shown_) return;
    const auto now = Clock::now();
    if (now - start_ < kDelay || now - last_ < kInterval) return;
    last_ = now;
    percent_ = -1;
    Show(jww::Utf16ToUtf8(caption));
}

void Progress::Clear() {
    if (width_ == 0) return;
    plat::WriteText(plat::Stream::Err, '\r' + std::string(width_, ' ') + '\r');
    width_ = 0;
}

void Progress::Show(const std::string& text) {
    std::string line = "\rjwg " + sub_ + ": " + text;
    const size_t width = Columns(line) - 1;  // the \r takes none
    // A shorter line covers the end of the longer one before it.
    if (width < width_) line.append(width_ - width, ' ');
    plat::WriteText(plat::Stream::Err, line);
    width_ = std::max(width, width_);
}

}  // namespace jwg
