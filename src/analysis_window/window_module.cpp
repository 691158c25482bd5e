// The analysis window as a module that junction-analyze loads for --window only, so that the
// program without it never loads Qt.
#include <QtGlobal>

#include "analysis_window/analysis_window.h"
#include "analysis_window/window_request.h"
#include "platform/application.h"
#include "platform/display_check.h"
#include "platform/numbers/floating_point.h"

extern "C" Q_DECL_EXPORT int junctionRunAnalysisWindow(
    const junction::AnalysisWindowRequest* request, std::string* error) {
    // Without a display Qt would abort.
    if (const auto failure = junction::displayStartFailure(request->program)) {
        *error = *failure;
        return 1;
    }
    junction::ensureFloatingPointModel();
    // Qt sees only the program's name: the settings came from the command line already.
    int argc = 1;
    std::string program = request->program;
    char* argv[] = {program.data(), nullptr};
    junction::TApplication application(argc, argv);
    // The desktop finds this window's own menu entry and icon.
    application.setDesktopFileName(QStringLiteral(JUNCTION_ANALYSIS_APP_ID));
    application.Guard([&] {
        auto* window = new junction::AnalysisWindow(request->options);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QStringList files;
        for (const std::string& file : request->files)
            files.push_back(QString::fromStdString(file));
        window->OpenFiles(files);
    });
    application.exec();
    return 0;
}
