#include "CatalogueLoader.h"

wxMsgCatalog* CatalogueLoader::LoadCatalog(const wxString& domain, const wxString& lang) {
    if (wxMsgCatalog* catalogue = wxFileTranslationsLoader::LoadCatalog(domain, lang)) return catalogue;
    // The toolkit asks for "de_DE.UTF-8", then "de_DE", then "de": only the
    // last, plain language is answered with English, so that a catalogue of
    // the language itself is always found first.
    const bool plainLanguage = !lang.Contains("_") && !lang.Contains(".");
    if (domain == programDomain_ && plainLanguage && lang != "en")
        return wxFileTranslationsLoader::LoadCatalog(domain, "en");
    return nullptr;
}
