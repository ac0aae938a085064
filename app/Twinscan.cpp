// The program's entry point: the one application object and the resources it runs on.
#include "app/InformationOptions.h"
#include "app/TwinlyApp.h"
#include "res/ProgramResources.h"

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <optional>

namespace {

CTwinlyApp theApp;

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> nAnswered = AnswerInformationOption(argc, argv, stdout))
        return *nAnswered;
    // Before any thread starts: the threads that read ahead of a search share one heap beside
    // the program's. Each would otherwise keep a heap of its own as large as the most it ever
    // held, which nothing else can use.
    mallopt(M_ARENA_MAX, 2);
    RegisterResourceModule(&ProgramResources());
    RegisterProgramImages();
    const int nResult = AfxWinMain(argc, argv);
#if !defined(__SANITIZE_ADDRESS__)
    // When the window system has ended, all that the run keeps is on disk: the profile is
    // written on the way out and every save has been committed. What the application object
    // still holds, the document and its list among it, goes back to the system with the
    // process at no cost, where releasing it record by record would take time in proportion to
    // the list. Under the address sanitizer it is released, so that the leak checker sees every
    // record released and reports only true leaks.
    std::fflush(nullptr);
    std::_Exit(nResult);
#endif
    return nResult;
}
