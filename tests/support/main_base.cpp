// GoogleTest main for tests without a display: wxBase is initialised so that
// strings, files, threads and event handlers work.
#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/app.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer init(argc, argv);
    if (!init.IsOk()) {
        fprintf(stderr, "wxWidgets failed to initialise\n");
        return 2;
    }
    return RUN_ALL_TESTS();
}
