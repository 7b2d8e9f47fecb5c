// The window's own texts are traditional Chinese whatever the system's
// language; Qt's texts (dialog buttons, context menus, the file dialog, the
// command line help) must match them.
#pragma once

namespace s13pk {

// Installs Qt's own traditional Chinese translations into the running
// application and makes Taiwan's locale the default, so dates and sizes in
// the file dialog read the same way. False when the translations are not
// installed: Qt's texts then stay English and the window still works.
bool InstallQtTranslations();

}  // namespace s13pk
