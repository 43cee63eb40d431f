/*
 * Shows a modal box that asks for a page number and ends accepted or rejected. The number stays in
 * the spin box, where the caller reads it once the dialog has closed.
 */
#include "Gopage.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

// Members are initialised in declaration order: groupBox must stay declared before pageNum, which
// takes it as parent.
TGoPageForm::TGoPageForm(QWidget *owner)
    : QDialog(owner), lbIMessage(new QLabel(this)), groupBox(new QGroupBox(this)),
      pageNum(new QSpinBox(groupBox)), okBtn(new QPushButton(QStringLiteral("Ok"), this)),
      cancelBtn(new QPushButton(QStringLiteral("Отмена"), this)) {
    setObjectName(QStringLiteral("GoPageForm"));
    setWindowTitle(QStringLiteral("Перейти на страницу"));
    QFont bold(QStringLiteral("Tahoma"), 8);
    bold.setBold(true);
    setFont(bold);
    setFixedSize(231, 138);
    lbIMessage->setObjectName(QStringLiteral("lbIMessage"));
    lbIMessage->setGeometry(8, 8, 217, 13);
    lbIMessage->setAlignment(Qt::AlignCenter);
    lbIMessage->setText(QStringLiteral("Перейти на страницу"));
    groupBox->setObjectName(QStringLiteral("GroupBox"));
    groupBox->setGeometry(8, 32, 217, 65);
    pageNum->setObjectName(QStringLiteral("PageNum"));
    pageNum->setGeometry(72, 24, 81, 23);
    // Pages count from 1 here; the caller sets the maximum, as a spin box stops at 99 by default.
    pageNum->setMinimum(1);
    pageNum->setValue(1);
    okBtn->setObjectName(QStringLiteral("OKBtn"));
    okBtn->setGeometry(40, 104, 75, 25);
    okBtn->setDefault(true);
    cancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    cancelBtn->setGeometry(120, 104, 75, 25);
    connect(okBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The form sees the keys first: Esc released in the page box cancels too.
    for (QWidget *child : findChildren<QWidget *>()) {
        child->installEventFilter(this);
    }
}

// Serves key releases that reach the dialog itself; those of its children go through eventFilter
// first.
void TGoPageForm::keyReleaseEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        reject();
    } else {
        QDialog::keyReleaseEvent(event);
    }
}

bool TGoPageForm::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        reject();
        // True stops the event here, so it does not travel on to keyReleaseEvent and reject a
        // second time.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
