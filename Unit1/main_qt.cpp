// k327 on Linux: the dialog on Qt 6 Widgets. Takes no arguments of its own.
#include <QApplication>

#include "Unit1/DialogText.h"
#include "Unit1/QtView.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::u16string_view title = k327text::kTitle;
    QApplication::setApplicationDisplayName(
        QString::fromUtf16(title.data(), static_cast<qsizetype>(title.size())));
    TQtForm1 form;
    form.show();
    app.exec();
    return 0;
}
