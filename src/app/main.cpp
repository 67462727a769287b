#include "app/Application.h"
#include "platform/x11/CopyKeyHelper.h"

#include <cstring>

int main(int argc, char **argv)
{
    // The program starts itself as the copy-key filter's helper process.
    if (argc == 2 && std::strcmp(argv[1], rovan::kCopyKeyHelperSwitch) == 0)
        return rovan::runCopyKeyHelper();
    return rovan::runApplication(argc, argv);
}
