/*
 * Works out a language code from a set's lang_identifier and its folder's name, and checks which
 * tags are well formed and which plural rule belongs to a code. The tests are tables of cases,
 * with an empty string as the answer when nothing is known. SetIn builds its sets in memory, so
 * the folders named in the cases need not exist.
 */
#include "Language.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

using namespace MyParser;
using verbilo::test::Php;

namespace {

// Folder is set after the bytes are parsed and serves only as a name to judge by. An empty
// identifier still writes the key, with an empty value.
std::unique_ptr<TLangFiles> SetIn(const std::string& folder, const std::string& identifier) {
    auto set = TLangFiles::FromBytes(
        {{"common.php", Php("lang_common", {"'lang_direction' => 'ltr',",
                                            "'lang_identifier' => '" + identifier + "',"})}});
    set->Folder = folder;
    return set;
}

} // namespace

TEST(Language, OfASet) {
    const auto english = SetIn("/packs/English", "en");
    const struct {
        const char* name;
        const char* folder;
        const char* identifier;
        bool withEnglish;
        const char* language;
    } cases[] = {
        {"its own identifier", "/packs/German", "fr", true, "fr"},
        {"the identifier as a locale name", "/packs/x", "PT-br", true, "pt_BR"},
        {"spaces around the identifier", "/packs/x", " ru ", true, "ru"},
        {"English's identifier: the folder's name", "/packs/Russian/", "en", true, "ru_RU"},
        {"English's identifier with spaces", "/packs/Russian", " en", true, "ru_RU"},
        {"without English the identifier stands", "/packs/Russian", "en", false, "en"},
        {"no identifier: the folder's name", "/packs/francais_utf8", "", true, "fr_FR"},
        {"a folder named as a code", "/packs/pt-br", "", true, "pt_BR"},
        {"nothing tells", "/packs/Forum", "en", true, ""},
        {"no folder", "", "", true, ""},
    };
    for (const auto& c : cases) {
        const auto set = SetIn(c.folder, c.identifier);
        // An identifier equal to English's says nothing about a translation, so the folder
        // decides: "en" in Russian gives ru_RU. With null for English there is nothing to compare,
        // and the same set gives "en".
        EXPECT_EQ(LanguageOf(*set, c.withEnglish ? english.get() : nullptr), c.language) << c.name;
    }
    // English itself keeps its identifier.
    EXPECT_EQ(LanguageOf(*english, english.get()), "en");
}

TEST(Language, OfAFolderName) {
    const struct {
        const char* name;
        const char* language;
    } cases[] = {
        {"French", "fr_FR"},
        {"Czech", "cs_CZ"},
        {"polski-1.5", "pl_PL"},
        {"English", "en_US"},
        {"fr", "fr"},
        {"pt_br", "pt_BR"},
        {"sr-latn-rs", "sr_Latn_RS"},
        {"es-419", "es_419"},
        {"Forum", ""},
        {"ru_upgrade", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        // A language's name brings a country with it, French giving fr_FR, while a code gains none
        // and only has its case and separators put right. ru_upgrade must not pass for ru with a
        // region.
        EXPECT_EQ(LanguageOfFolderName(c.name), c.language) << c.name;
    }
}

TEST(Language, Tags) {
    for (const char* tag : {"fr", "fra", "pt-BR", "pt_br", "sr-Latn-RS", "es-419", "zh-Hant"}) {
        EXPECT_TRUE(IsLanguageTag(tag)) << tag;
    }
    // Among the near misses, "fr-c" has a part of one letter, "fr--ca" an empty part and "fr-"
    // nothing after the separator.
    for (const char* text : {"", "f", "french", "fr-", "-fr", "fr--ca", "fr-c", "fr ca", "fr-1",
                             "UTF-8", "1fr", "fr-CA-x"}) {
        EXPECT_FALSE(IsLanguageTag(text)) << text;
    }
}

TEST(Language, PluralForms) {
    const struct {
        const char* language;
        const char* forms;
    } cases[] = {
        {"fr", "nplurals=2; plural=(n > 1);"},
        {"fr_CA", "nplurals=2; plural=(n > 1);"},
        {"pt", "nplurals=2; plural=(n != 1);"},
        {"pt-br", "nplurals=2; plural=(n > 1);"},
        {"ja_JP", "nplurals=1; plural=0;"},
        {"xx", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        // A region counts where it has a rule of its own: pt-br differs from pt, but fr_CA falls
        // back on fr.
        EXPECT_EQ(PluralForms(c.language), c.forms) << c.language;
    }
}
