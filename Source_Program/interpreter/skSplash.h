#pragma once

// The splash window shown while a description loads: a picture from disk,
// optionally with a progress bar that advances once per object built.

#include <QString>

#include <memory>

class QProgressBar;
class QWidget;

class TSkSplash final {
public:
    TSkSplash();
    ~TSkSplash();
    Q_DISABLE_COPY_MOVE(TSkSplash)

    // "file*step*left*top*width*height": a ".jpg" file is read from the name as
    // it stands (the current folder is the program folder), any other from the
    // program folder. With anything after the file name a progress bar is
    // added; its fields are read in order until one is missing or not a
    // number. The window is shown at once.
    void Show(const QString &value);
    // Advances the bar by the step; past 100 it starts again at the step.
    void Step();
    // Sets the bar to its end (the window then stays open).
    void FillBar();
    void Close();

    QWidget *Window() const { return window.get(); }
    QProgressBar *Bar() const { return bar; }

private:
    void MakeBar(QString fields);

    std::unique_ptr<QWidget> window;
    QProgressBar *bar = nullptr; // child of the window
    int step = 1;
};
