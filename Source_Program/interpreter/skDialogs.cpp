/*
 * Shows messages, asks for a file and switches the busy cursor. ShowMessageWindow first tries a
 * window built from a description by an interpreter of its own, and falls back to a QMessageBox
 * when there is no such description or it does not convert. Both ways block until the user closes
 * the window.
 */
#include "skDialogs.h"

#include "skLabel.h"
#include "skUseStract.h"
#include "skUtils.h"
#include "uFORM.h"
#include "uUtils.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {

const QString kMessageDescription = QStringLiteral("struct_message.txt");

// "text|mask|text|mask" as Qt's "text (mask);;text (mask)"; a bare mask as is.
QString QtFilter(const QString &filter) {
    const QStringList parts = filter.split(u'|');
    if (parts.size() < 2) {
        return filter;
    }
    QStringList pairs;
    // Takes text and mask in twos; a last text without a mask is dropped.
    // "Text|*.txt;*.log|All|*.*" becomes "Text (*.txt *.log);;All (*.*)", as Qt separates masks by
    // spaces.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        pairs.append(parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') +
                     u')');
    }
    return pairs.join(QStringLiteral(";;"));
}

// False when the description does not convert: nothing was shown then.
bool ShowDescribedMessage(const QString &text) {
    TfrmFORM form(TSkForm::MainWindow());
    // Declared after the form so that it is destroyed before it: an interpreter must go before its
    // window.
    TSkStract stract(&form, kMessageDescription);
    try {
        stract.LoadStruct();
        stract.Activate();
    } catch (const EConvertError &) {
        return false;
    }
    {
        // The block ends the guard before exec, so it covers the label lookup but not the time the
        // window is open.
        const TQuietErrors quiet(stract);
        if (TSkLabel *label = stract.GetLabel(QStringLiteral("label_messge"))) {
            label->SetFullCaption(text);
        }
    }
    form.exec();
    return true;
}

} // namespace

void ShowMessageWindow(const QString &text, const QFont *font, const QColor &fontColor) {
    const QString shown = QString(text).replace(QStringLiteral("#13#10"), QStringLiteral("\n"));
    if (ResourceExists(kMessageDescription) && ShowDescribedMessage(shown)) {
        return;
    }
    QMessageBox box(QApplication::activeWindow());
    box.setText(shown);
    box.setIcon(QMessageBox::NoIcon);
    if (font != nullptr) {
        box.setFont(*font);
        // The colour counts only together with a font.
        if (fontColor.isValid()) {
            QPalette palette = box.palette();
            palette.setColor(QPalette::WindowText, fontColor);
            box.setPalette(palette);
        }
    }
    box.exec();
}

QString ChooseFile(const QString &filter) {
    const QString chosen = QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(),
                                                        QString(), QtFilter(filter));
    return chosen.isEmpty() ? QString() : FromNativePath(chosen);
}

// Qt's override cursors nest; the busy cursor is one setting, so it takes at
// most one level of them, which the first false call gives back.
void SetBusyCursor(bool busy) {
    static bool shown = false;
    if (busy) {
        if (!shown) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            shown = true;
        }
        return;
    }
    // Runs even when no busy cursor is shown. A handler run here may itself call SetBusyCursor, so
    // the flag is tested afterwards.
    QCoreApplication::processEvents();
    if (shown) {
        QGuiApplication::restoreOverrideCursor();
        shown = false;
    }
}
