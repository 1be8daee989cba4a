// Document and view classes of the welcome page and of remote placeholder
// documents. Least form: their run-time class information, which the
// "Welcome page" and "Remote Placeholder" templates create from.
#pragma once

#include <wx/docview.h>

class zvWelcomePageDoc : public wxDocument {
public:
    zvWelcomePageDoc() = default;

private:
    wxDECLARE_DYNAMIC_CLASS(zvWelcomePageDoc);
};

class zvWelcomePageView : public wxView {
public:
    zvWelcomePageView() = default;
    void OnDraw(wxDC* /*dc*/) override {}

private:
    wxDECLARE_DYNAMIC_CLASS(zvWelcomePageView);
};

class zvRemotePlaceholderDoc : public wxDocument {
public:
    zvRemotePlaceholderDoc() = default;

private:
    wxDECLARE_DYNAMIC_CLASS(zvRemotePlaceholderDoc);
};

class zvRemotePlaceholderView : public wxView {
public:
    zvRemotePlaceholderView() = default;
    void OnDraw(wxDC* /*dc*/) override {}

private:
    wxDECLARE_DYNAMIC_CLASS(zvRemotePlaceholderView);
};
