#include "platform/gui/BoxText.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace platform {

void SetBoxText(QMessageBox& box, const QString& text, const QString& title)
{
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    // Orca reads a box by its name and its one-line text, but leaves out a
    // text of several lines: then the name carries it.
    if (text.contains(QLatin1Char('\n')))
        box.setAccessibleName(QCoreApplication::translate("platform::BoxText", "%1: %2")
                                  .arg(title, QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))));
}

} // namespace platform
