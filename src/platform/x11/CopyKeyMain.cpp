#include "CopyKeyHelper.h"

// The copy-key helper as an executable of its own, without Qt: the program
// starts it beside itself and it costs a few hundred kilobytes there.
int main()
{
    return rovan::runCopyKeyHelper();
}
