#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QFontMetrics;

// What a solver writes to its standard error, made fit to be read in a
// message box: the words come from a program we do not control, written for
// a terminal, and may hold anything.
namespace SolverWords {

// The lines of what was said, in their own order. A line ends wherever a
// label would break it or a terminal would start a new one: at a line feed,
// a carriage return (alone or before a line feed), a next-line character
// (U+0085) and the Unicode line and paragraph separators. Terminal escape
// sequences are left out; a tab is a blank; the marks that would change the
// direction of the text around them are left out, so that the words read as
// they were written; the remaining controls of C0, and DEL, are shown in
// caret notation ("^G"), and those of C1 are left out.
QStringList readableLines(const QByteArray& said);

// The text with each C0 control and DEL shown in caret notation (a carriage
// return as "^M"), and everything else as it is.
QString visible(const QString& text);

// A line as wide as the box may show it: a run of more than 50 characters
// without a blank keeps its beginning and its end around an ellipsis (the
// end of a long path, its file name, says most), and a line that still draws
// wider than width pixels is cut at its end with an ellipsis.
QString fitted(const QString& line, const QFontMetrics& metrics, int width);

} // namespace SolverWords
