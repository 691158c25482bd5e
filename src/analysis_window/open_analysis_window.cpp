/*
 * Takes one path from the file dialog to a new window's OpenFile; no pointer to the window is
 * kept, so its delete-on-close attribute is what frees it.
 */
#include "analysis_window/open_analysis_window.h"

#include "analysis_window/analysis_window.h"
#include "analysis_window/remembered_settings.h"
#include "platform/application.h"

namespace junction {

void openMeasuredData() {
    const QString path = Application->Presenter().askOpenFileName(
        {QStringLiteral("測定データを開く"), measuredDataFilters()},
        {rememberedFolder(FolderUse::Open), false});
    if (path.isEmpty())
        return;
    // Comes after the empty-path return, so a cancelled dialog leaves the remembered folder alone.
    rememberFolder(FolderUse::Open, path);
    auto* window = new AnalysisWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->OpenFile(path);
}

}  // namespace junction
