// Zavrine ZVX entry point: registers the application object with the
// toolkit and hands it the command line.
#include "zvx.h"

// The toolkit's creator checks its build options and makes one ZvxApp;
// wxGetApp() of this unit returns it.
wxIMPLEMENT_APP_NO_MAIN(ZvxApp);

int main(int argc, char** argv)
{
    return wxEntry(argc, argv);
}
