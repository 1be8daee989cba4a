#include "zvWelcomePage.h"

wxIMPLEMENT_DYNAMIC_CLASS(zvWelcomePageDoc, wxDocument);
wxIMPLEMENT_DYNAMIC_CLASS(zvWelcomePageView, wxView);
wxIMPLEMENT_DYNAMIC_CLASS(zvRemotePlaceholderDoc, wxDocument);
wxIMPLEMENT_DYNAMIC_CLASS(zvRemotePlaceholderView, wxView);
