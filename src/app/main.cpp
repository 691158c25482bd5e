#include "platform/application.h"
#include "platform/floating_point.h"
#include "ui/Unit1.h"

int main(int argc, char** argv) {
    junction::ensureFloatingPointModel();
    junction::TApplication application(argc, argv);
    application.Guard([&] {
        application.Initialize();
        application.CreateForm(junction::Form1);
        application.Run();
    });
    // The exit code is 0 in every case, after a start-up failure too.
    return 0;
}
