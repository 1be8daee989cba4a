// A window can be made on the test display.
#include <gtest/gtest.h>
#include <wx/frame.h>

TEST(TestDisplay, FrameCanBeCreated)
{
    auto* f = new wxFrame(nullptr, wxID_ANY, "zvx test");
    f->Show();
    EXPECT_TRUE(f->IsShown());
    f->Destroy();
}
