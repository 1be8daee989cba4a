// Display tests that run the real program beside them: a pause that lets it
// paint, and the whole screen saved under the build's screenshot folder.
// The screen is read from the root window each time through GDK: the
// toolkit's screen device keeps showing what its first copy saw once a
// process made one. Link GTK 3 (zv_core brings it).
#pragma once

#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/utils.h>

#include <cstdlib>
#include <set>
#include <string>

#include "TestEnv.h"

namespace zvtest {

// Lets events run for rounds of 50 ms while a program child works.
inline void Pause(int rounds)
{
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(50);
    }
}

// Lets the program paint; it runs on meanwhile in its own process.
inline void LetProgramShow() { Pause(40); }

// Waits until the file holds the text (a save has landed); its last content.
inline std::string WaitForFile(const std::string& path, const std::string& wanted)
{
    std::string text;
    for (int i = 0; i < 100; ++i) {
        text = ReadFile(path);
        if (text == wanted)
            return text;
        Pause(2);
    }
    return text;
}

// Saves the screen as <name>.png under $ZVXROOT/test-screenshots.
inline wxImage SaveScreen(const std::string& name)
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
    image.SaveFile(dir + "/" + wxString::FromUTF8(name) + ".png", wxBITMAP_TYPE_PNG);
    return image;
}

// Up to 64: a screen that shows a painted window has many.
inline size_t DistinctColours(const wxImage& image)
{
    std::set<unsigned> colours;
    const unsigned char* p = image.GetData();
    const size_t count = size_t(image.GetWidth()) * image.GetHeight();
    for (size_t i = 0; i < count && colours.size() < 64; ++i, p += 3)
        colours.insert(unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2]);
    return colours.size();
}

} // namespace zvtest
