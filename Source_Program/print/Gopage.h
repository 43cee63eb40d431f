#pragma once

// The go-to-page dialog of the print preview: a fixed dialog with a page
// number box, "Ok" and "Отмена"; Esc released anywhere in it cancels.

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

class TGoPageForm final : public QDialog {
    Q_OBJECT
public:
    explicit TGoPageForm(QWidget *owner);
    Q_DISABLE_COPY_MOVE(TGoPageForm)

    QLabel *MessageLabel() const { return lbIMessage; }
    QSpinBox *PageNum() const { return pageNum; }
    QPushButton *OkButton() const { return okBtn; }
    QPushButton *CancelButton() const { return cancelBtn; }

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *lbIMessage;
    QGroupBox *groupBox;
    QSpinBox *pageNum;
    QPushButton *okBtn;
    QPushButton *cancelBtn;
};
