#pragma once

// The hint of a mark on the picture that tells its parts' numbers and names.
// The mark's own tool tip stays its label (the marks are matched to the rows
// by it); this filter shows the longer text in its place.

#include <QObject>
#include <QString>

class QWidget;

class TMarkHint final : public QObject {
    Q_OBJECT
public:
    // Belongs to the mark; replaces a hint set on it before.
    static void Set(QWidget *mark, const QString &text);
    static QString Text(const QWidget *mark);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TMarkHint(QWidget *mark);

    QString text;
};
