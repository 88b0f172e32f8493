// k327 on Linux: the dialog on Qt 6 Widgets. Takes no arguments of its own.
#include <QApplication>
#include <QThreadPool>

#include "MyFunc/ProgramHeap.h"
#include "Unit1/DialogText.h"
#include "Unit1/QtView.h"

int main(int argc, char** argv) {
    plat::PreferLargeHeapPages();
    QApplication app(argc, argv);
    const std::u16string_view title = k327text::kTitle;
    QApplication::setApplicationDisplayName(
        QString::fromUtf16(title.data(), static_cast<qsizetype>(title.size())));
    QtView form;
    form.show();
    app.exec();
    // Qt paints large areas on worker threads of its global pool; join
    // them before the application goes, so the process ends cleanly.
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}
