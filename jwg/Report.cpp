// The page of jwg run --report. The pictures come first, in frames of a
// fixed width, so that a test can find them at known points.
#include "jwg/Report.h"

#include <sstream>

#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/MyFunc.h"
#include "MyFunc/Utf.h"
#include "jwg/Svg.h"

namespace {

std::string Escaped(std::string_view s) {
    std::string out;
    AppendXmlEscaped(out, s);
    return out;
}

// The picture as an element of the page: the SVG without its XML
// declaration, scaled to its frame.
std::string Picture(const TJGdata& g, const TJGdata* over) {
    // Without an overlay, over is null, as for the before picture; the SVG is built in memory so
    // that its head can be cut off below.
    std::ostringstream svg;
    WriteSvg(g, over, svg);
    std::string s = svg.str();
    // An XML declaration may not stand inside an HTML body. With no newline, find gives npos, npos
    // + 1 wraps to 0 and nothing is erased.
    if (s.starts_with("<?xml")) s.erase(0, s.find('\n') + 1);
    return s;
}

std::string Line(int64_t no) {
    std::u16string s;
    jww::AppendIntText(s, static_cast<int32_t>(no));
    return jww::Utf16ToUtf8(s);
}

}  // namespace

// before and kept are dereferenced, so they must not be null; added may be null, as when no answer
// was applied.
std::string ReportHtml(const RunReport& r) {
    // Escaped once here, since it goes as it is into both the title element and the heading.
    const std::string title =
        "jwg run " + Escaped(jww::Utf16ToUtf8(r.launcher));
    // Each frame is 592px plus two 4px borders, 600px in all, so two fill the 1200px row exactly.
    std::string h =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta "
        "charset=\"utf-8\">\n"
        "<title>" +
        title +
        "</title>\n<style>\n"
        "body{margin:0;font-family:sans-serif;background:#ffffff;color:#111}\n"
        ".pictures{display:flex;width:1200px}\n"
        "figure{margin:0;width:592px;border:4px solid;background:#fff}\n"
        "figure svg{display:block;width:100%;height:auto}\n"
        "#before{border-color:#1f6feb}\n#after{border-color:#2da44e}\n"
        "figcaption{font-weight:bold;padding:4px}\n"
        "section{padding:0 8px}\npre{background:#f4f4f4;padding:6px}\n"
        "</style>\n</head>\n<body>\n<div class=\"pictures\">\n"
        "<figure id=\"before\">" +
        Picture(*r.before, nullptr) +
        "<figcaption>before: the selection</figcaption></figure>\n"
        "<figure id=\"after\">" +
        Picture(*r.kept, r.added) +
        "<figcaption>after: new entities highlighted</figcaption></figure>\n"
        "</div>\n<section>\n<h1>" +
        title + "</h1>\n<h2>Summary</h2>\n<pre>" + Escaped(r.summary) +
        "</pre>\n<h2>Launcher's directives</h2>\n<pre>";
    // The directive's text is held without its '#', so that is put back here.
    for (const auto& [line, text] : r.directives)
        h += Line(line) + ": #" + Escaped(jww::Utf16ToUtf8(text)) + "\n";
    h += "</pre>\n<h2>Answer</h2>\n<pre>";
    int64_t no = 0;
    std::u16string_view rest = r.answer;
    while (!rest.empty()) {
        const size_t end = rest.find_first_of(u"\r\n");
        h += Line(++no) + ": " +
             Escaped(jww::Utf16ToUtf8(rest.substr(0, end))) + "\n";
        // Must come before the next step, where substr at npos would throw.
        if (end == std::u16string_view::npos) break;
        // CR LF counts as one break, a lone CR or LF also as one.
        rest.remove_prefix(end + (rest.substr(end, 2) == u"\r\n" ? 2 : 1));
    }
    h += "</pre>\n</section>\n</body>\n</html>\n";
    return h;
}
