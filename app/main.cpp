// Program entry: the toolkit creates the one application object and runs it.
#include "QxApp.h"

wxIMPLEMENT_APP(QxApp);
