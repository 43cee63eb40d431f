#pragma once

// The forgiving number search: a part number and what the clerk types are
// compared with spaces, "-", "." and "/" left out, letters in upper case and
// the Cyrillic letters that look like Latin ones (А, В, Е, К, М, Н, О, Р, С,
// Т, Х) taken for those. The loaded model's numbers are folded once into a
// sorted index that a typed beginning is looked up in; they are taken from
// the part records the part index (uPartIndex) has read, so the records are
// read once per model. The folding works on the numbers' code page 1251
// bytes, as the engine keeps them, so that a model of half a million numbers
// is indexed in a blink.

#include <QList>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class TPartIndex;

// The folded form of a number or of what is typed.
QString LooseNumber(const QString &text);

class TLooseNumberIndex final {
public:
    // Folds every part number among the records of the part index, of the
    // part index's model; nothing when the index is of that model already.
    void Build(const TPartIndex &parts);
    int32_t Model() const { return model; }
    int Size() const { return static_cast<int>(entries.size()); }

    // The ids of the model's numbers whose folded form begins with the
    // folded text, in the engine's order of the numbers themselves.
    QList<int32_t> NumbersStartingWith(const QString &text) const;

private:
    struct REntry {
        // The first 16 folded bytes, big-endian in two halves (shorter
        // forms padded with zeros): most numbers are ordered by them alone.
        uint64_t KeyHigh = 0;
        uint64_t KeyLow = 0;
        std::string Folded; // code page 1251 bytes
        int32_t Id = 0;
    };
    std::vector<REntry> entries; // by Folded
    int32_t model = -1;          // none built
};
