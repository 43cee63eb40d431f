#pragma once

#include <QObject>
#include <QPointer>
#include <QSlider>

#include <functional>

// A track bar taken over as a player's seek bar: the player hears of the
// mouse going down on the bar and coming up again, whether the press was on
// the handle or on the groove. The release is reported once the bar has
// moved to where it was released.
class TSeekBar final : public QObject {
    Q_OBJECT
public:
    explicit TSeekBar(QObject *parent);
    Q_DISABLE_COPY_MOVE(TSeekBar)

    // Follows the bar instead of the one before; none to let go.
    void Link(QSlider *bar);
    QSlider *Bar() const { return bar; }
    // The bar's range becomes 0 to maximum, a groove click moving a tenth of it.
    void SetMaximum(int maximum);
    void SetPosition(int position);

    std::function<void()> OnPressed;
    std::function<void()> OnReleased;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QSlider> bar;
};
