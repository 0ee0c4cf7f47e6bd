#include "SolverWords.h"

#include <QFontMetrics>
#include <QRegularExpression>

namespace SolverWords {

namespace {

// A run of characters without a blank longer than this loses its middle: a
// run of this length fits the box's widest line on a screen 800 pixels wide.
constexpr qsizetype unbrokenRunLength = 50;

const QChar ellipsis(0x2026);


// Sequences that a terminal takes as commands (colours, titles, cursor
// moves), with both the escape character and the C1 controls that stand for
// it: first the strings (OSC, DCS, SOS, PM, APC) up to their end (BEL or
// ST), then control sequences (CSI, parameters, intermediates, a final),
// then the short escapes. An unended string is no sequence: its text stays,
// with its escape made visible.
const QRegularExpression& escapeSequences()
{
    static const QRegularExpression sequences(QStringLiteral(
        "(?:\\x{1B}[\\]PX^_]|[\\x{90}\\x{98}\\x{9D}-\\x{9F}])[^\\x{07}\\x{1B}\\x{9C}]*(?:\\x{07}|\\x{1B}\\\\|\\x{9C})"
        "|(?:\\x{1B}\\[|\\x{9B})[\\x{30}-\\x{3F}]*[\\x{20}-\\x{2F}]*[\\x{40}-\\x{7E}]"
        "|\\x{1B}[\\x{20}-\\x{2F}]*[\\x{30}-\\x{7E}]"));
    return sequences;
}

const QRegularExpression& lineEnds()
{
    static const QRegularExpression ends(QStringLiteral("\\r\\n|[\\n\\r\\x{85}\\x{2028}\\x{2029}]"));
    return ends;
}

bool isC0OrDelete(char16_t c)
{
    return c < 0x20 || c == 0x7F;
}

// A control in caret notation, as a terminal shows it ("^M" for a carriage
// return, "^?" for DEL): readable in any font, which the control pictures
// of Unicode are not.
QString caretNotationOf(char16_t control)
{
    return QStringLiteral("^") + QChar(char16_t(control ^ 0x40));
}

// The embeddings, overrides and isolates of Unicode's bidirectional
// algorithm: each would turn the text after it around ("file<RLO>exe.txt"
// shows as "filetxt.exe").
bool changesDirection(char16_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool isC1(char16_t c)
{
    return c >= 0x80 && c <= 0x9F;
}

QString readableLine(const QString& line)
{
    QString readable;
    readable.reserve(line.size());
    for (const QChar c : line) {
        const char16_t code = c.unicode();
        if (code == '\t')
            readable += QLatin1Char(' ');
        else if (isC0OrDelete(code))
            readable += caretNotationOf(code);
        else if (!changesDirection(code) && !isC1(code))
            readable += c;
    }
    return readable;
}

// A character made of two halves is never split: a count that would end
// between them takes one character fewer.
qsizetype wholeCharacters(const QString& text, qsizetype count)
{
    return count > 0 && count < text.size() && text.at(count).isLowSurrogate() ? count - 1 : count;
}

QString withoutItsMiddle(const QString& run)
{
    if (run.size() <= unbrokenRunLength)
        return run;
    const qsizetype head = wholeCharacters(run, unbrokenRunLength / 2);
    qsizetype tailStart = run.size() - (unbrokenRunLength - 1 - unbrokenRunLength / 2);
    if (run.at(tailStart).isLowSurrogate())
        ++tailStart;
    return run.left(head) + ellipsis + run.mid(tailStart);
}

QString withShortRuns(const QString& line)
{
    static const QRegularExpression longRun(QStringLiteral("\\S{%1,}").arg(unbrokenRunLength + 1));
    QString shortened;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& run : longRun.globalMatch(line)) {
        shortened += line.mid(from, run.capturedStart() - from) + withoutItsMiddle(run.captured());
        from = run.capturedEnd();
    }
    return shortened + line.mid(from);
}

// The longest beginning of the line that draws within width together with
// the ellipsis that stands for the rest.
QString cutToWidth(const QString& line, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(line) <= width)
        return line;
    const auto cutAt = [&](qsizetype count) { return line.left(wholeCharacters(line, count)) + ellipsis; };
    qsizetype fits = 0;
    qsizetype tooMany = line.size();
    while (tooMany - fits > 1) {
        const qsizetype middle = (fits + tooMany) / 2;
        if (metrics.horizontalAdvance(cutAt(middle)) <= width)
            fits = middle;
        else
            tooMany = middle;
    }
    return cutAt(fits);
}

} // namespace

QStringList readableLines(const QByteArray& said)
{
    QString text = QString::fromLocal8Bit(said);
    text.remove(escapeSequences());
    QStringList lines = text.split(lineEnds());
    for (QString& line : lines)
        line = readableLine(line);
    return lines;
}

QString visible(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text)
        shown += isC0OrDelete(c.unicode()) ? caretNotationOf(c.unicode()) : QString(c);
    return shown;
}

QString fitted(const QString& line, const QFontMetrics& metrics, int width)
{
    return cutToWidth(withShortRuns(line), metrics, width);
}

} // namespace SolverWords
