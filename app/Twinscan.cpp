// The program's entry point: the one application object and the resources it runs on.
#include "app/TwinlyApp.h"
#include "res/ProgramResources.h"

namespace {

CTwinlyApp theApp;

} // namespace

int main(int argc, char** argv) {
    RegisterResourceModule(&ProgramResources());
    RegisterProgramImages();
    return AfxWinMain(argc, argv);
}
