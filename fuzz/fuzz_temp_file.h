#pragma once

// The file a fuzz target writes each input to: in the system's temporary
// folder, named after the target and its process, removed when the fuzzer
// ends. The stem of the first call names it for the whole process.

#include <QString>

const QString &FuzzTempFile(const QString &stem);
