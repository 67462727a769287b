#include "app/Application.h"
#if ROVAN_X11
#include "platform/x11/CopyKeyHelper.h"
#endif

#include <cstring>

int main(int argc, char **argv)
{
#if ROVAN_X11
    // The program starts itself as the copy-key filter's helper process.
    if (argc == 2 && std::strcmp(argv[1], rovan::kCopyKeyHelperSwitch) == 0)
        return rovan::runCopyKeyHelper();
#endif
    return rovan::runApplication(argc, argv);
}
