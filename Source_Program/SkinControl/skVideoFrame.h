#pragma once

// Video frames as pictures. The common planar formats are converted here on
// the processor: the platform's own conversion goes through OpenGL under X11,
// which costs several milliseconds and many megabytes per frame.

#include <QImage>

class QVideoFrame;

// The frame as an RGB32 picture; a null picture for an invalid frame or one
// that cannot be read.
QImage VideoFrameToImage(const QVideoFrame &frame);
