#include "app/Application.h"

int main(int argc, char **argv)
{
    return rovan::runApplication(argc, argv);
}
