// orvelo-archive: packs, lists, extracts, prints and checks "interface.dat".

#include "archiveTool.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace {

const char kUsage[] =
    "usage:\n"
    "  orvelo-archive pack <folder> <archive> [--scramble <pattern>]...\n"
    "  orvelo-archive list <archive>\n"
    "  orvelo-archive extract <archive> <folder> [<member>...]\n"
    "  orvelo-archive print <archive> <name>\n"
    "  orvelo-archive check <archive>\n"
    "Member names are lower case with \"\\\" between folders. Patterns use \"*\" and \"?\".\n";

// Exit code 2 marks a wrong command line; the commands themselves return 1 when they fail.
int Usage(QTextStream &err) {
    err << kUsage;
    return 2;
}

// In the place of the command, as a member or pattern could be named "-h".
bool AsksForHelp(const QString &command) {
    return command == u"--help" || command == u"-h";
}

int Pack(const QStringList &args, QTextStream &out, QTextStream &err) {
    if (args.size() < 2) {
        return Usage(err);
    }
    QStringList patterns;
    // The rest must come in pairs. With "src a.dat --scramble *.gif" the loop sees i = 2 and takes
    // args[3]; another word, or "--scramble" with nothing after it, ends in the usage text.
    for (qsizetype i = 2; i < args.size(); i += 2) {
        if (args[i] != u"--scramble" || i + 1 >= args.size()) {
            return Usage(err);
        }
        patterns.append(args[i + 1]);
    }
    return PackFolder(args[0], args[1], patterns, out, err);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        return Usage(err);
    }
    // Taken off the list, so that for each command args[0] is its own first argument.
    const QString command = args.takeFirst();
    if (AsksForHelp(command)) {
        out << kUsage;
        return 0;
    }
    if (command == u"pack") {
        return Pack(args, out, err);
    }
    // From here on, a command with the wrong number of arguments fits none of the tests and
    // reaches the usage text at the end.
    if (command == u"list" && args.size() == 1) {
        return ListArchive(args[0], out, err);
    }
    if (command == u"extract" && args.size() >= 2) {
        return ExtractArchive(args[0], args[1], args.mid(2), out, err);
    }
    if (command == u"print" && args.size() == 2) {
        // A member is raw bytes, so it goes to stdout through a QFile; a QTextStream would encode
        // it as text.
        QFile stdoutFile;
        stdoutFile.open(stdout, QIODevice::WriteOnly);
        return PrintMember(args[0], args[1], stdoutFile, err);
    }
    if (command == u"check" && args.size() == 1) {
        return CheckArchive(args[0], out, err);
    }
    return Usage(err);
}
