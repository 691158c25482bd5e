#include "results/result_log.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "results/result_line.h"

namespace junction {

void ResultLog::AppendResultLine(double voltage, double value, std::string_view separator) {
    // The collected lines go in as one: every line after the first keeps the first one's
    // placement of its break, which is settled at the flush, when the log's end is known.
    if (!pending_.empty())
        pending_ += '\n';
    appendResultLine(pending_, voltage, value, separator);
}

void ResultLog::Flush() {
    if (pending_.empty())
        return;
    QTextDocument* document = memo_.document();
    // The text is empty or ends with a line break exactly when its last block is empty.
    const bool endsWithBreak = document->lastBlock().text().isEmpty();
    const QString insertion =
        QString::fromStdString(logInsertion(pending_, lineBreakPlacement(endsWithBreak), "\n"));
    pending_.clear();

    // The program's insertions are not the user's edits: keeping them out of the undo history
    // also spares a second copy of a long log.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(insertion);
    document->setUndoRedoEnabled(undo);
    memo_.setTextCursor(cursor);
    memo_.ensureCursorVisible();
}

void ResultLog::Clear() {
    pending_.clear();
    memo_.clear();
}

}  // namespace junction
