#include "analysis_window/open_analysis_window.h"

#include "analysis_window/analysis_window.h"
#include "platform/application.h"

namespace junction {

void openMeasuredData() {
    const QString path = Application->Presenter().askOpenFileName(
        {QStringLiteral("測定データを開く"),
         {QStringLiteral("測定データ (*.csv *.tsv *.txt *.dat)"),
          QStringLiteral("すべてのファイル (*)")}});
    if (path.isEmpty())
        return;
    auto* window = new AnalysisWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->OpenFile(path);
}

}  // namespace junction
