#pragma once

// What another program asks of orvelo on its command line:
//
//   orvelo --find NUMBER                       the search window, the number typed
//   orvelo --open MODEL/ASSEMBLY-ID[/LABEL]    that assembly, the label's row selected
//
// (read by TCommandLine, uCommandLine) and the message that hands the
// request to a program already running.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

struct RLaunchRequest {
    enum class EKind { None, Find, Open };
    EKind Kind = EKind::None;
    QString Value; // the number, or MODEL/ASSEMBLY-ID[/LABEL]
    bool operator==(const RLaunchRequest &) const = default;
};

// "--open"'s value taken apart.
struct ROpenTarget {
    int32_t Model = 0;
    int32_t Assembly = 0;
    QString Label; // empty: none given
};
// None when the model or the assembly is not a positive number.
std::optional<ROpenTarget> ParseOpenTarget(const QString &value);

// The request as one line for the running program, and back; a message
// that does not read gives no request.
QByteArray LaunchMessage(const RLaunchRequest &request);
RLaunchRequest ReadLaunchMessage(const QByteArray &message);
