// The dialog's fixed texts, shared by every view.
#pragma once

#include <array>
#include <string_view>

namespace k327text {

inline constexpr std::u16string_view kTitle = u"k327－文字の基点位置に点を作図";

// The ampersand underlines the next letter and makes Alt with that letter the shortcut: Alt+Y
// here, Alt+N for the other button.
inline constexpr std::u16string_view kButton1 = u"ＯＫ (&Y)";
inline constexpr std::u16string_view kButton2 = u"キャンセル (&N)";
inline constexpr std::u16string_view kGroupBox2 = u"作図タイプ(&S)";
inline constexpr std::u16string_view kRadioButton1 = u"点";
inline constexpr std::u16string_view kRadioButton2 = u"点マーカー";
inline constexpr std::u16string_view kLabel1 = u"種類：";
inline constexpr std::u16string_view kLabel2 = u"倍率：";
// Unlike the two labels before it, this caption ends without a colon.
inline constexpr std::u16string_view kLabel3 = u"線色";

// The marker shapes, in the order of their marker codes -1 ... -7.
inline constexpr std::array<std::u16string_view, 7> kShapes = {
    u"＊", u"○", u"・", u"＋", u"□", u"△", u"×"};

// The memo does not wrap, so each entry is one displayed line. Keep the count of 20 in step with
// the list: an entry short would show as a blank last line.
inline constexpr std::array<std::u16string_view, 20> kMemo1Lines = {
    u"○現在のレイヤ",
    u"（書込みレイヤ）に",
    u"　作図します",
    u"○選択した文字、",
    u"　寸法図形の寸法文字",
    u"　の基点に点/点マーカを",
    u"　作図します",
    u"○寸法図形の寸法文字",
    u"　の基点は左下固定と",
    u"　なるようです",
    u"　",
    u"◆ブロック図形内のもの",
    u"　は処理出来ませんので",
    u"　御注意下さい。",
    u"　ブロック編集内で行う",
    u"　場合には、本ソフトを",
    u"　Jw_cadのインストール・",
    u"　フォルダに配置して",
    u"　実行を行う必要がある",
    u"　場合があります。",
};

}  // namespace k327text
