// Zavrine ZVX entry point. The application object and its windows come with
// the start-up work; until then the program says so and ends.
#include <cstdio>

int main(int argc, char** argv)
{
    std::fputs("Zavrine ZVX: the editor window is not built yet; "
               "the common library and the settings store are.\n", stdout);
    return 0;
}
