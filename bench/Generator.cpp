/*
 * Builds a pair of language sets, English and local, as PHP files in memory from seeded random
 * numbers, and writes such files to a folder. GenerateLanguagePair runs one TPairWriter, which
 * nests entries in arrays and arrays in files; the frame of a file goes to both sides alike, the
 * values to each side apart. One random generator serves every choice, so the order and number of
 * draws are part of the result: a draw added or moved changes what follows it for a given seed.
 * EntriesForBytes turns a wanted size into a number of entries by generating a sample and
 * measuring it.
 */
#include "Generator.h"

#include "AsciiCase.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace verbilo::bench {

namespace {

// splitmix64: the same sequence on every platform and library, which the standard
// distributions do not promise.
class TRandom {
public:
    explicit TRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        // The state moves by a fixed odd step and wraps at 2^64, which unsigned arithmetic
        // defines; the mixing works on the copy z alone. Any seed will do, zero included.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
    // Both ends can come out: Between(1, 3) is 1 + Below(3). Below needs n above zero, so hi must
    // not be less than lo.
    std::size_t Between(std::size_t lo, std::size_t hi) { return lo + Below(hi - lo + 1); }
    bool PerMille(int p) { return static_cast<int>(Below(1000)) < p; }

private:
    std::uint64_t state_;
};

// Words are drawn by index, so a word added or moved changes the sets of a given seed. They go
// between single quotes as they are and so must hold no bare apostrophe or backslash.
constexpr std::string_view EnglishWords[] = {
    "topic",      "post",        "reply",      "forum",
    "user",       "message",     "search",     "profile",
    "email",      "password",    "register",   "login",
    "logout",     "guest",       "moderator",  "administrator",
    "board",      "index",       "category",   "subject",
    "quote",      "edit",        "delete",     "report",
    "ban",        "the",         "a",          "of",
    "to",         "in",          "is",         "you",
    "your",       "this",        "that",       "for",
    "not",        "be",          "can",        "has",
    "been",       "with",        "by",         "on",
    "are",        "will",        "must",       "may",
    "all",        "new",         "last",       "first",
    "next",       "previous",    "page",       "time",
    "date",       "hour",        "days",       "online",
    "permission", "access",      "settings",   "options",
    "display",    "signature",   "avatar",     "group",
    "rank",       "title",       "status",     "closed",
    "open",       "sticky",      "moved",      "redirect",
    "link",       "image",       "file",       "upload",
    "size",       "maximum",     "minimum",    "characters",
    "words",      "enter",       "select",     "choose",
    "confirm",    "submit",      "cancel",     "save",
    "update",     "information", "notice",     "warning",
    "error",      "invalid",     "required",   "optional",
    "address",    "website",     "location",   "language",
    "style",      "timezone",    "registered", "active",
    "members",    "statistics",  "total",      "number",
    "view",       "views",       "replies",
};

// Invented words of a translation, some with the accented letters of windows-1252.
constexpr std::string_view LocalWords[] = {
    "sujet",
    "message",
    "r\xE9ponse",
    "forum",
    "utilisateur",
    "recherche",
    "profil",
    "courriel",
    "mot",
    "passe",
    "inscription",
    "connexion",
    "d\xE9"
    "connexion",
    "invit\xE9",
    "mod\xE9rateur",
    "administrateur",
    "tableau",
    "cat\xE9gorie",
    "citer",
    "\xE9"
    "diter",
    "supprimer",
    "signaler",
    "bannir",
    "le",
    "la",
    "les",
    "de",
    "du",
    "des",
    "\xE0",
    "en",
    "est",
    "vous",
    "votre",
    "ce",
    "cette",
    "pour",
    "pas",
    "\xEAtre",
    "peut",
    "a",
    "\xE9t\xE9",
    "avec",
    "par",
    "sur",
    "sont",
    "doit",
    "tous",
    "nouveau",
    "dernier",
    "premier",
    "suivant",
    "pr\xE9"
    "c\xE9"
    "dent",
    "heure",
    "jours",
    "en ligne",
    "acc\xE8s",
    "r\xE9glages",
    "affichage",
    "groupe",
    "rang",
    "titre",
    "ferm\xE9",
    "ouvert",
    "d\xE9plac\xE9",
    "lien",
    "fichier",
    "taille",
    "caract\xE8res",
    "choisir",
    "confirmer",
    "envoyer",
    "annuler",
    "enregistrer",
    "mise \xE0 jour",
    "avertissement",
    "erreur",
    "invalide",
    "requis",
    "adresse",
    "site",
    "langue",
    "fuseau",
    "membres",
    "statistiques",
    "nombre",
    "vues",
};

// Taken in turn by StartFile, not drawn; each must be unique, since the names of files and arrays
// are made from them.
constexpr std::string_view FileStems[] = {
    "common",
    "index",
    "topic",
    "forum",
    "post",
    "profile",
    "search",
    "register",
    "login",
    "userlist",
    "misc",
    "delete",
    "help",
    "prof_reg",
    "admin_common",
    "admin_forums",
    "admin_groups",
    "admin_users",
    "admin_options",
    "admin_bans",
    "admin_censoring",
    "admin_categories",
    "admin_maintenance",
    "admin_permissions",
    "admin_ranks",
    "admin_reports",
    "admin_plugin_example",
    "stopwords",
    "mail_templates",
    "install",
};

// What a file's second, third... array adds to the file's name. No file stem ends in one
// of them, so every array of a set has a name of its own.
constexpr std::string_view VariableSuffixes[] = {"errors", "help", "options", "titles", "extra"};

template <std::size_t N>
std::string_view Pick(TRandom& random, const std::string_view (&words)[N]) {
    return words[random.Below(N)];
}

std::string Capitalised(std::string_view word) {
    std::string s(word);
    if (!s.empty()) {
        s[0] = MyParser::AsciiUpper(s[0]);
    }
    return s;
}

// A text of n words, now and then with an escaped apostrophe, a placeholder or markup.
template <std::size_t N>
std::string Sentence(TRandom& random, const std::string_view (&words)[N], std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) {
            text += random.Below(12) == 0 ? ", " : " ";
        }
        std::string word(Pick(random, words));
        const std::size_t decoration = random.Below(40);
        if (decoration == 0) {
            // In the file this is a backslash and an apostrophe, which does not end the
            // single-quoted string around it.
            word += "\\'s";
        } else if (decoration == 1) {
            word = "<strong>" + word + "</strong>";
        } else if (decoration == 2) {
            word = "%s";
        }
        text += i == 0 ? Capitalised(word) : word;
    }
    if (n > 4) {
        text += '.';
    }
    return text;
}

// The number of words of a value: mostly short, sometimes a sentence, now and then
// a paragraph of help.
std::size_t ValueWords(TRandom& random) {
    // On average a value has about 12.5 words: 0.55 x 2 + 0.30 x 9 + 0.12 x 37.5 + 0.03 x 140. The
    // 3 paragraphs in 100 values thus hold a third of the text.
    const std::size_t kind = random.Below(100);
    if (kind < 55) {
        return random.Between(1, 3);
    }
    if (kind < 85) {
        return random.Between(4, 14);
    }
    if (kind < 97) {
        return random.Between(15, 60);
    }
    return random.Between(80, 200);
}

// One side of the file being written. Words counts values, not the words in their text, and is
// raised by Entry.
struct TSideText {
    std::string Bytes;
    std::string LineEnd;
    std::size_t Words = 0;
    void Line(std::string_view text) {
        Bytes += text;
        Bytes += LineEnd;
    }
};

// Good for one Run, which gives its result away. It keeps a reference to the options, so they must
// outlive it.
class TPairWriter {
public:
    explicit TPairWriter(const TGenOptions& options) : options_(options), random_(options.Seed) {}

    TLanguagePair Run() {
        std::size_t entry = 0;
        std::size_t fileNumber = 0;
        // entry counts over the whole set and each level stops at it: 250 entries with 3 arrays of
        // 40 give files of 120, 120 and 10. VariablesPerFile and EntriesPerVariable must be above
        // zero, or entry would not grow and the loop would not end.
        while (entry < options_.Entries) {
            StartFile(fileNumber++);
            for (std::size_t v = 0; v < options_.VariablesPerFile && entry < options_.Entries;
                 ++v) {
                StartVariable(v);
                for (std::size_t e = 0;
                     e < options_.EntriesPerVariable && entry < options_.Entries; ++e, ++entry) {
                    Entry(e);
                }
                Both("");
                Both(");");
                Both("");
            }
            EndFile();
        }
        return std::move(pair_);
    }

private:
    void StartFile(std::size_t number) {
        const std::size_t stems = std::size(FileStems);
        // With 30 stems, file 0 is common, file 30 is common_1 and file 35 is profile_1.
        stem_ = std::string(FileStems[number % stems]);
        if (number >= stems) {
            stem_ += "_" + std::to_string(number / stems);
        }
        // Drawn once per file and shared by both sides; about 3 files in 10 get the two-character
        // line end.
        const std::string lineEnd = random_.Below(10) < 3 ? "\r\n" : "\n";
        english_ = TSideText{{}, lineEnd, 0};
        local_ = TSideText{{}, lineEnd, 0};
        Both("<?php");
        Both("");
    }

    void StartVariable(std::size_t number) {
        // Keys need to be unique only within one array. keys_ and nextNumber_ are emptied
        // together, because the second tells which numbered keys the first holds.
        keys_.clear();
        nextNumber_.clear();
        Both("// Language definitions used in " + stem_ + ".php");
        // A file's later arrays take a word after the file's own name, never a number: a
        // number would make "lang_common_1" + "1" the name of the first array of
        // common_11.php, and a set with one name in two files reports every word of the
        // second as missing.
        std::string name = "lang_" + stem_;
        // Array 0 keeps the bare name, 1 to 5 take a suffix (lang_common_errors for 1), and 6
        // would end in _part6.
        if (number > 0 && number <= std::size(VariableSuffixes)) {
            name.append("_").append(VariableSuffixes[number - 1]);
        } else if (number > 0) {
            name.append("_part").append(std::to_string(number));
        }
        Both("$" + name + " = array(");
        Both("");
    }

    void EndFile() {
        pair_.EnglishWords += english_.Words;
        pair_.LocalWords += local_.Words;
        pair_.English.emplace_back(stem_ + ".php", std::move(english_.Bytes));
        pair_.Local.emplace_back(stem_ + ".php", std::move(local_.Bytes));
    }

    void Both(std::string_view text) {
        english_.Line(text);
        local_.Line(text);
    }

    std::string NewKey() {
        std::string key = Capitalised(Pick(random_, EnglishWords));
        const std::size_t more = random_.Below(4);
        for (std::size_t i = 0; i < more; ++i) {
            key += random_.Below(3) == 0 ? "_" : " ";
            key += Pick(random_, EnglishWords);
        }
        // The numbers tried for key before are all taken, so the search goes on from
        // the last one: a variable of a million keys repeats its short keys a lot.
        std::string unique = key;
        // A new key starts at 0, which the next line raises to 2. The reference stays good, as
        // nothing else is added to the map before the return.
        int& n = nextNumber_[key];
        n = std::max(n, 2);
        // insert both tests and takes the name. The first Topic goes in as it is; the second fails
        // once, becomes Topic 2 and leaves n at 3, where a third one starts.
        for (; !keys_.insert(unique).second; ++n) {
            unique = key + " " + std::to_string(n);
        }
        return unique;
    }

    void Entry(std::size_t number) {
        if (number > 0 && random_.Below(14) == 0) {
            Both("");
            Both("// " + Sentence(random_, EnglishWords, random_.Between(2, 6)));
        }
        const bool onlyEnglish = random_.PerMille(options_.OnlyEnglishPerMille);
        // Never true together with onlyEnglish, so each entry lands on at least one side.
        const bool onlyLocal = !onlyEnglish && random_.PerMille(options_.OnlyLocalPerMille);
        const std::string key = NewKey();
        const std::string head =
            random_.Below(2) == 0 ? "'" + key + "'\t\t=>\t" : "'" + key + "' => ";
        std::string english;
        std::string local;
        // What the totals count: one for a string, one for each item of a list, none for true or
        // 12.
        std::size_t words = 1;
        const std::size_t kind = random_.Below(100);
        if (kind < 3) {
            // A list of several values for one key.
            words = random_.Between(3, 8);
            english = "array(";
            local = "array(";
            for (std::size_t i = 0; i < words; ++i) {
                const std::string sep = i > 0 ? ", " : "";
                english += sep + "'" + Sentence(random_, EnglishWords, 1) + "'";
                local += sep + "'" + Sentence(random_, LocalWords, 1) + "'";
            }
            english += "),";
            local += "),";
        } else if (kind < 5) {
            // Not a string: no word.
            words = 0;
            english = random_.Below(2) == 0 ? "true," : "12,";
            local = english;
        } else {
            // One n for both sides gives a value and its translation the same number of drawn
            // words.
            const std::size_t n = ValueWords(random_);
            english = "'" + Sentence(random_, EnglishWords, n) + "',";
            local = "'" + Sentence(random_, LocalWords, n) + "',";
        }
        if (random_.Below(25) == 0) {
            // The note puts quotes inside a comment, after the entry's comma, and adds nothing to
            // words: a reader of the set must not take it for a value.
            const std::string note = "\t// " + Sentence(random_, EnglishWords, 3) + " 'here'";
            english += note;
            local += note;
        }
        if (!onlyLocal) {
            english_.Line(head + english);
            english_.Words += words;
        }
        if (!onlyEnglish) {
            local_.Line(head + local);
            local_.Words += words;
        }
        // These words are in the totals of their side too, so EnglishWords - OnlyEnglishWords
        // equals LocalWords - OnlyLocalWords.
        pair_.OnlyEnglishWords += onlyEnglish ? words : 0;
        pair_.OnlyLocalWords += onlyLocal ? words : 0;
    }

    const TGenOptions& options_;
    TRandom random_;
    TLanguagePair pair_;
    TSideText english_;
    TSideText local_;
    std::string stem_;
    std::unordered_set<std::string> keys_;
    std::unordered_map<std::string, int> nextNumber_; // where NewKey's search goes on
};

std::size_t TotalBytes(const std::vector<TFileText>& files) {
    std::size_t n = 0;
    for (const auto& file : files) {
        n += file.second.size();
    }
    return n;
}

} // namespace

std::size_t TLanguagePair::LocalBytes() const {
    return TotalBytes(Local);
}
std::size_t TLanguagePair::EnglishBytes() const {
    return TotalBytes(English);
}

TLanguagePair GenerateLanguagePair(const TGenOptions& options) {
    return TPairWriter(options).Run();
}

std::size_t EntriesForBytes(std::size_t bytes) {
    TGenOptions sample;
    // The sample must be large, as the rare paragraphs weigh heavily on the average.
    sample.Entries = 20000;
    const double perEntry =
        static_cast<double>(GenerateLanguagePair(sample).LocalBytes()) / sample.Entries;
    // At 100 bytes an entry, 1,000,000 bytes give 10,001 entries; the 1 added keeps the result
    // above zero for a small size.
    return static_cast<std::size_t>(static_cast<double>(bytes) / perEntry) + 1;
}

// Files of the same name are overwritten and others in the folder stay, so a caller that wants
// only this set there clears the folder first.
void WriteFolder(const std::string& folder, const std::vector<TFileText>& files) {
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : files) {
        std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A failed open also leaves the stream in a failed state, so this one check covers opening
        // and writing.
        if (!out) {
            throw std::runtime_error("Cannot write " + folder + "/" + name);
        }
    }
}

} // namespace verbilo::bench
