// The program's catalogue is found for the user's language; a language
// without one falls back to English, so that keys with a context read as
// words; a language with its own catalogue keeps it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <wx/init.h>
#include <wx/translation.h>

#include "CatalogueLoader.h"
#include "TempDirectory.h"

namespace {
void Compile(const std::string& folder, const std::string& language, const std::string& onText) {
    const std::string directory = folder + "/" + language;
    ASSERT_EQ(std::system(("mkdir -p '" + directory + "'").c_str()), 0);
    std::ofstream(directory + "/tessarine.po")
        << "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
        << "msgid \"On#Light\"\nmsgstr \"" << onText << "\"\n";
    ASSERT_EQ(std::system(("msgfmt -o '" + directory + "/tessarine.mo' '" + directory + "/tessarine.po'").c_str()), 0);
}

wxString Translate(const std::string& folder, const wxString& language) {
    wxTranslations translations;
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString::FromUTF8(folder));
    translations.SetLoader(new CatalogueLoader("tessarine"));
    translations.SetLanguage(language);
    translations.AddCatalog("tessarine");
    const wxString* text = translations.GetTranslatedString("On#Light", "tessarine");
    return text ? *text : wxString("On#Light");
}
}  // namespace

TEST(CatalogueLoader, EnglishStandsInForALanguageWithoutACatalogue) {
    wxInitializer wx;
    TempDirectory folder;
    Compile(folder.path(), "en", "On");
    EXPECT_EQ(Translate(folder.path(), "en_US"), "On");
    EXPECT_EQ(Translate(folder.path(), "de_DE"), "On");
    EXPECT_EQ(Translate(folder.path(), "fr"), "On");

    Compile(folder.path(), "de", "Ein");
    EXPECT_EQ(Translate(folder.path(), "de_DE"), "Ein") << "the language's own catalogue comes first";
}
