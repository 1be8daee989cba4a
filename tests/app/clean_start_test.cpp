// The real program starts, shows its window and ends without one warning of
// the toolkit on its output. GTK's criticals and warnings come from calls
// on the wrong widget (a window function on a child's widget) or from
// widgets laid out before they have room; each is a fault of its caller.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/utils.h>

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TestEnv.h"

namespace {

using zvtest::ProgramRun;

const char kStarted[] = "Application initialization complete.";

// The toolkit's own messages about misuse, as GLib prints them.
const char* const kToolkitMarks[] = {"Gtk-CRITICAL", "Gtk-WARNING", "GLib-GObject-WARNING",
                                     "GLib-GObject-CRITICAL"};

std::vector<std::string> ToolkitWarnings(const std::string& outputPath)
{
    std::vector<std::string> found;
    for (const std::string& line : zvtest::ReadLines(outputPath))
        for (const char* mark : kToolkitMarks)
            if (line.find(mark) != std::string::npos) {
                found.push_back(line);
                break;
            }
    return found;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Lets the program paint; it runs on meanwhile in its own process.
void LetItShow()
{
    for (int i = 0; i < 40; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(50);
    }
}

// The whole screen, saved under the build's screenshot folder. Read from the
// root window each time: the toolkit's screen device keeps showing what its
// first copy saw once a process made one.
wxImage SaveScreen(const std::string& name)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    GdkWindow* screen = gdk_get_default_root_window();
    GdkPixbuf* pixels =
        gdk_pixbuf_get_from_window(screen, 0, 0, gdk_window_get_width(screen), gdk_window_get_height(screen));
    if (!pixels)
        return wxImage();
    const int width = gdk_pixbuf_get_width(pixels);
    const int height = gdk_pixbuf_get_height(pixels);
    const int channels = gdk_pixbuf_get_n_channels(pixels);
    const int stride = gdk_pixbuf_get_rowstride(pixels);
    const guchar* data = gdk_pixbuf_get_pixels(pixels);
    wxImage image(width, height);
    unsigned char* out = image.GetData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, out += 3) {
            const guchar* p = data + y * stride + x * channels;
            out[0] = p[0];
            out[1] = p[1];
            out[2] = p[2];
        }
    g_object_unref(pixels);
    const char* root = std::getenv("ZVXROOT");
    const wxString dir = wxString::FromUTF8(std::string(root ? root : ".") + "/test-screenshots");
    wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    image.SaveFile(dir + "/clean-start-" + wxString::FromUTF8(name) + ".png", wxBITMAP_TYPE_PNG);
    return image;
}

size_t DistinctColours(const wxImage& image)
{
    std::set<unsigned> colours;
    const unsigned char* p = image.GetData();
    const size_t count = size_t(image.GetWidth()) * image.GetHeight();
    for (size_t i = 0; i < count && colours.size() < 64; ++i, p += 3)
        colours.insert(unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2]);
    return colours.size();
}

// Puts one line at the top of the [Settings] group of the settings file the
// first start wrote.
void AddSetting(const std::string& path, const std::string& line)
{
    std::string text = zvtest::ReadFile(path);
    const size_t at = text.find("[Settings]\n");
    ASSERT_NE(at, std::string::npos) << text;
    text.insert(at + 11, line + "\n");
    zvtest::WriteFile(path, text);
}

struct Case {
    const char* name;
    bool twoFiles;   // two documents open from the command line
    bool again;      // a second start, which restores what the first left
    bool maximized;  // ... with the window to start maximized
};

const Case kCases[] = {
    {"fresh", false, false, false},
    {"two-files", true, false, false},
    {"second-start", true, true, false},
    {"maximized", false, true, true},
};

TEST(CleanStart, NoToolkitWarningFromStartToEnd)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ProgramRun run;
        zvtest::TempDir out;
        const std::string output = out.file("output.txt");
        run.CaptureOutput(output);
        const std::string a = run.Tmp() + "/a.txt";
        const std::string b = run.Tmp() + "/b.c";
        zvtest::WriteFile(a, "plain text\n");
        zvtest::WriteFile(b, "int main(void)\n{\n    return 0;\n}\n");
        std::vector<std::string> args{"-n"};
        if (c.twoFiles) {
            args.push_back(a);
            args.push_back(b);
        }

        if (c.again) {
            ASSERT_TRUE(run.Start(args));
            ASSERT_TRUE(run.WaitForLog(kStarted)) << zvtest::ReadFile(output);
            LetItShow();
            ASSERT_EQ(run.Terminate(), 0) << zvtest::ReadFile(output);
            if (c.maximized)
                AddSetting(run.Home() + "/.qrl/zvx/zvx.conf", "StartMaximized=true");
            // The next start's completion line is the only one.
            std::remove(run.LogPath().c_str());
        }

        ASSERT_TRUE(run.Start(c.again ? std::vector<std::string>{"-n"} : args));
        ASSERT_TRUE(run.WaitForLog(kStarted)) << zvtest::ReadFile(output);
        LetItShow();
        const wxImage screen = SaveScreen(c.name);
        EXPECT_GT(DistinctColours(screen), 8u) << "the window did not paint";
        EXPECT_EQ(run.Terminate(), 0) << zvtest::ReadFile(output);
        if (c.maximized)
            EXPECT_TRUE(zvtest::Contains(zvtest::ReadLines(run.LogPath()), "Restoring main window maximized state."));

        const std::vector<std::string> warnings = ToolkitWarnings(output);
        EXPECT_TRUE(warnings.empty()) << Joined(warnings);
    }
}

}  // namespace
