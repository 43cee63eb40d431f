// The Qt headers most of the program's widget units include besides those of
// core.h, parsed once per build tree (cmake/Precompiled.cmake).
#pragma once

#include "core.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>
