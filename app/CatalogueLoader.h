// Finds the program's message catalogues under "locale/". For a language
// without a catalogue of its own the English one stands in, so that keys
// carrying a context ("On#Light") still read as English words.
#pragma once

#include <wx/translation.h>

class CatalogueLoader : public wxFileTranslationsLoader {
public:
    explicit CatalogueLoader(const wxString& programDomain) : programDomain_(programDomain) {}

    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& lang) override;

private:
    wxString programDomain_;
};
