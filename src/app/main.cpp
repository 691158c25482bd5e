#include <cstdio>

#include "platform/application.h"
#include "platform/display_check.h"
#include "platform/numbers/floating_point.h"
#include "ui/Unit1.h"

int main(int, char** argv) {
    // Without a display Qt would abort: the one start-up failure that ends with status 1.
    if (const auto failure = junction::displayStartFailure(argv[0])) {
        std::fprintf(stderr, "%s\n", failure->c_str());
        return 1;
    }
    junction::ensureFloatingPointModel();
    // The program takes no command-line arguments, Qt's own options included: Qt sees only the
    // program's name. The display and platform come from the environment.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    junction::TApplication application(qtArgc, qtArgv);
    application.Guard([&] {
        application.Initialize();
        application.CreateForm(junction::Form1);
        application.Run();
    });
    // The exit code is 0 in every case, after a start-up failure too.
    return 0;
}
