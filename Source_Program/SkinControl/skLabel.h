#pragma once

#include "skControl.h"

#include <QLabel>

// The "label" control. With CutLength a caption wider than the label is cut
// at word boundaries and ends with "..."; it is fitted again at every resize.
class TSkLabel final : public QLabel, public TSkControl {
    Q_OBJECT
public:
    explicit TSkLabel(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TSkLabel)

    const QString &FullCaption() const { return fullCaption; }
    bool CutLength() const { return cutLength; }

    void SetFullCaption(const QString &text);
    void SetCutLength(bool value);
    bool AutoSize() const { return autoSize; }
    // The label takes the size of its caption (its height only, when the
    // caption wraps); not while captions are cut to the label's width.
    void SetAutoSize(bool value);
    // Shows FullCaption, cut to the label's width when CutLength is set. When
    // even "..." alone is wider than the label the shown caption stays as it is.
    void FitCaption();
    // True: underlined blue text and the pointing hand; false: plain text in
    // the window-text colour and the default cursor.
    void SetUrlStyle(bool value);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString fullCaption;
    bool cutLength = false;
    bool autoSize = false;
};
