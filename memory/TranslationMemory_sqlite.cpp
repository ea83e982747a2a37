// The translation memory in SQLite: the pairs in one table, their English texts in an FTS5
// index that finds the candidates of a fuzzy look-up, ranked then word by word.

#include "Similarity.h"
#include "TranslationMemory.h"

#include "ReviewMarks.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <set>
#include <utility>

namespace Memory {

namespace {

// The FTS terms that choose a fuzzy look-up's candidates: the rarest of the text's words,
// which keeps the candidates few where most words are common (figure: look-up ≤ 50 ms).
constexpr std::size_t CandidateTerms = 4;
constexpr int Candidates = 60;

constexpr const char* Schema = R"sql(
CREATE TABLE IF NOT EXISTS pairs(
    id INTEGER PRIMARY KEY,
    english TEXT NOT NULL,
    translation TEXT NOT NULL,
    language TEXT NOT NULL,
    folder TEXT NOT NULL,
    file TEXT NOT NULL,
    word TEXT NOT NULL,
    time INTEGER NOT NULL,
    english_hash INTEGER NOT NULL,
    UNIQUE(folder, word, file, language, english));
CREATE INDEX IF NOT EXISTS pairs_by_english ON pairs(english_hash);
CREATE VIRTUAL TABLE IF NOT EXISTS pairs_words USING fts5(
    english, language, content='pairs', content_rowid='id');
CREATE VIRTUAL TABLE IF NOT EXISTS pairs_terms USING fts5vocab(pairs_words, 'row');
CREATE TRIGGER IF NOT EXISTS pairs_removed AFTER DELETE ON pairs BEGIN
    INSERT INTO pairs_words(pairs_words, rowid, english, language)
        VALUES('delete', old.id, old.english, old.language);
END;
)sql";

constexpr const char* PairColumns = "english, translation, language, folder, file, word, time";

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

// The exact look-up goes by a hash of the English text: an index of 8-byte keys takes the
// rows of an import in no order far faster than one of the texts (figure: import).
std::int64_t EnglishKey(std::string_view english) {
    return static_cast<std::int64_t>(MyParser::EnglishTextHash(english));
}

} // namespace

bool MemoryAvailable() {
    return true;
}

struct TTranslationMemory::TImpl {
    const std::string& Path;
    sqlite3* Db = nullptr;

    explicit TImpl(const std::string& path) : Path(path) {}
    ~TImpl() { sqlite3_close_v2(Db); }

    [[noreturn]] void Fail(int code) const {
        const char* reason =
            Db && sqlite3_errcode(Db) == code ? sqlite3_errmsg(Db) : sqlite3_errstr(code);
        throw EMemoryError("The translation memory \"" + Path + "\": " + reason);
    }
    void Check(int code) const {
        if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE) {
            Fail(code);
        }
    }
    void Execute(const char* sql) const {
        Check(sqlite3_exec(Db, sql, nullptr, nullptr, nullptr));
    }

    // One prepared statement, stepped row by row.
    class TStatement {
    public:
        TStatement(const TImpl& memory, const std::string& sql) : memory_(memory) {
            memory_.Check(sqlite3_prepare_v2(memory_.Db, sql.c_str(), -1, &statement_, nullptr));
        }
        ~TStatement() { sqlite3_finalize(statement_); }
        TStatement(const TStatement&) = delete;
        TStatement& operator=(const TStatement&) = delete;

        TStatement& Bind(int at, std::string_view text) {
            memory_.Check(sqlite3_bind_text(statement_, at, text.data(),
                                            static_cast<int>(text.size()), SQLITE_TRANSIENT));
            return *this;
        }
        TStatement& Bind(int at, std::int64_t value) {
            memory_.Check(sqlite3_bind_int64(statement_, at, value));
            return *this;
        }
        // Whether there is a row; false when done.
        bool Step() {
            const int code = sqlite3_step(statement_);
            memory_.Check(code);
            return code == SQLITE_ROW;
        }
        void Reset() {
            sqlite3_reset(statement_);
            sqlite3_clear_bindings(statement_);
        }
        std::string Text(int column) const {
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
            return text ? std::string(text, static_cast<std::size_t>(
                                                sqlite3_column_bytes(statement_, column)))
                        : std::string();
        }
        std::int64_t Integer(int column) const { return sqlite3_column_int64(statement_, column); }
        // The pair of a row of PairColumns.
        TPair Pair() const {
            return {Text(0), Text(1), Text(2), {Text(3), Text(4), Text(5)}, Integer(6)};
        }

    private:
        const TImpl& memory_;
        sqlite3_stmt* statement_ = nullptr;
    };

    // A transaction that rolls back unless committed.
    class TTransaction {
    public:
        explicit TTransaction(const TImpl& memory) : memory_(memory) {
            // Taken for writing at once: two writers that both began reading would
            // otherwise deadlock, one of them failing at once as busy.
            memory_.Execute("BEGIN IMMEDIATE");
        }
        ~TTransaction() {
            if (!committed_) {
                sqlite3_exec(memory_.Db, "ROLLBACK", nullptr, nullptr, nullptr);
            }
        }
        void Commit() {
            memory_.Execute("COMMIT");
            committed_ = true;
        }

    private:
        const TImpl& memory_;
        bool committed_ = false;
    };
};

TTranslationMemory::TTranslationMemory(std::string path, int busyTimeoutMs)
    : path_(std::move(path)), impl_(std::make_unique<TImpl>(path_)) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            throw EMemoryError("The translation memory \"" + path_ +
                               "\": cannot create its folder: " + ec.message());
        }
    }
    const int opened = sqlite3_open_v2(path_.c_str(), &impl_->Db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    impl_->Check(opened);
    sqlite3_busy_timeout(impl_->Db, busyTimeoutMs);
    // WAL lets one process read while another writes; NORMAL keeps every transaction whole
    // across a crash and leaves out a flush per commit.
    impl_->Execute("PRAGMA journal_mode=WAL");
    impl_->Execute("PRAGMA synchronous=NORMAL");
    // The index of the pairs takes its rows in no order: a cache that holds it keeps an
    // import of a large pack from reading its pages again (figure: import ≥ 50,000 pairs/s).
    impl_->Execute("PRAGMA cache_size=-65536");
    // A database made already is only read here: another process's long write then holds
    // up no look-up.
    bool made = false;
    {
        // Done before the schema's transaction, which its read would otherwise hold up.
        TImpl::TStatement schema(
            *impl_, "SELECT count(*) FROM sqlite_master WHERE name = 'pairs_removed'");
        made = schema.Step() && schema.Integer(0) > 0;
    }
    if (!made) {
        TImpl::TTransaction transaction(*impl_);
        impl_->Execute(Schema);
        transaction.Commit();
    }
}

TTranslationMemory::~TTranslationMemory() = default;

std::size_t TTranslationMemory::Add(const std::vector<TPair>& pairs) {
    if (pairs.empty()) {
        return 0;
    }
    const std::int64_t now = std::time(nullptr);
    TImpl::TTransaction transaction(*impl_);
    TImpl::TStatement last(*impl_, "SELECT coalesce(max(id), 0) FROM pairs");
    last.Step();
    const std::int64_t lastBefore = last.Integer(0);
    TImpl::TStatement insert(
        *impl_, std::string("INSERT INTO pairs(") + PairColumns +
                    ", english_hash) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) "
                    "ON CONFLICT(folder, word, file, language, english) DO UPDATE SET "
                    "translation = excluded.translation, time = excluded.time "
                    "WHERE translation <> excluded.translation");
    std::size_t changed = 0;
    for (const TPair& pair : pairs) {
        insert.Bind(1, pair.English)
            .Bind(2, pair.Translation)
            .Bind(3, NormalLanguage(pair.Language))
            .Bind(4, pair.Origin.Folder)
            .Bind(5, pair.Origin.File)
            .Bind(6, pair.Origin.Word)
            .Bind(7, pair.Time ? pair.Time : now)
            .Bind(8, EnglishKey(pair.English));
        insert.Step();
        changed += static_cast<std::size_t>(sqlite3_changes(impl_->Db));
        insert.Reset();
    }
    // The new rows' English texts go into the index in one statement, four times as fast
    // as a trigger row by row (figure: import ≥ 50,000 pairs/s). A pair that was there
    // already keeps its English text, and so its place in the index.
    TImpl::TStatement index(*impl_, "INSERT INTO pairs_words(rowid, english, language) "
                                    "SELECT id, english, language FROM pairs WHERE id > ?1");
    index.Bind(1, lastBefore).Step();
    transaction.Commit();
    return changed;
}

std::vector<TSuggestion> TTranslationMemory::Suggest(std::string_view english,
                                                     std::string_view language, std::size_t limit,
                                                     const TOrigin* own) const {
    const std::string lang = NormalLanguage(language);
    const auto isOwn = [own](const TPair& pair) {
        return own && pair.Origin.Folder == own->Folder && pair.Origin.Word == own->Word;
    };
    std::vector<TSuggestion> suggestions;
    std::set<std::pair<std::string, std::string>> offered; // English and translation
    const auto offer = [&](TSuggestion&& suggestion) {
        if (!isOwn(suggestion.Pair) && SameLanguage(suggestion.Pair.Language, lang) &&
            offered.emplace(suggestion.Pair.English, suggestion.Pair.Translation).second) {
            suggestions.push_back(std::move(suggestion));
        }
    };

    TImpl::TStatement exact(*impl_, std::string("SELECT ") + PairColumns +
                                        " FROM pairs WHERE english_hash = ?1 AND english = ?2 "
                                        "ORDER BY time DESC, id DESC");
    exact.Bind(1, EnglishKey(english)).Bind(2, english);
    while (exact.Step()) {
        offer({exact.Pair(), 100, true, {}});
    }
    if (suggestions.size() >= limit) {
        suggestions.resize(limit);
        return suggestions;
    }

    // The candidates: pairs sharing one of the rarest words of english.
    const std::vector<TToken> tokens = Tokens(english);
    std::vector<std::pair<std::int64_t, std::string>> terms; // how many texts hold it, term
    {
        TImpl::TStatement count(*impl_, "SELECT doc FROM pairs_terms WHERE term = ?1");
        std::set<std::string> seen;
        for (const TToken& token : tokens) {
            if ((token.Kind != TToken::TKind::Word && token.Kind != TToken::TKind::Number) ||
                !seen.insert(token.Text).second) {
                continue;
            }
            const bool ascii = std::all_of(token.Text.begin(), token.Text.end(), [](char c) {
                return static_cast<unsigned char>(c) < 0x80;
            });
            count.Bind(1, token.Text);
            const std::int64_t texts = count.Step() ? count.Integer(0) : 0;
            count.Reset();
            // The index folds letters beyond ASCII its own way: such a word may be there
            // under another spelling, so it stays a term.
            if (texts > 0 || !ascii) {
                terms.emplace_back(texts, token.Text);
            }
        }
    }
    if (terms.empty()) {
        return suggestions;
    }
    std::sort(terms.begin(), terms.end());
    terms.resize(std::min(terms.size(), CandidateTerms));
    std::string query = "english : (";
    for (std::size_t i = 0; i < terms.size(); ++i) {
        query += (i ? " OR " : "") + Quoted(terms[i].second);
    }
    // Every region of the language; SameLanguage then keeps those that go.
    query += ") AND language : " + Quoted(lang.substr(0, lang.find('-')));

    TImpl::TStatement fuzzy(*impl_, std::string("SELECT ") + PairColumns +
                                        " FROM pairs WHERE id IN (SELECT rowid FROM pairs_words "
                                        "WHERE pairs_words MATCH ?1 ORDER BY rank LIMIT ?2)");
    fuzzy.Bind(1, query).Bind(2, std::int64_t{Candidates});
    std::vector<TSuggestion> close;
    while (fuzzy.Step()) {
        TPair pair = fuzzy.Pair();
        if (pair.English == english || !SameLanguage(pair.Language, lang)) {
            continue;
        }
        const std::vector<TToken> theirs = Tokens(pair.English);
        // Only the same bytes are exact: a text that differs in punctuation or case alone
        // scores just below.
        const int score = std::min(Similarity(tokens, theirs), 99);
        if (score >= MinScore) {
            close.push_back({std::move(pair), score, false, DifferenceNote(tokens, theirs)});
        }
    }
    std::sort(close.begin(), close.end(), [](const TSuggestion& a, const TSuggestion& b) {
        return a.Score != b.Score ? a.Score > b.Score : a.Pair.Time > b.Pair.Time;
    });
    for (TSuggestion& suggestion : close) {
        if (suggestions.size() >= limit) {
            break;
        }
        offer(std::move(suggestion));
    }
    return suggestions;
}

void TTranslationMemory::ForEachPair(const std::function<void(const TPair&)>& visit) const {
    TImpl::TStatement all(*impl_,
                          std::string("SELECT ") + PairColumns + " FROM pairs ORDER BY time, id");
    while (all.Step()) {
        visit(all.Pair());
    }
}

std::size_t TTranslationMemory::Count() const {
    TImpl::TStatement count(*impl_, "SELECT count(*) FROM pairs");
    count.Step();
    return static_cast<std::size_t>(count.Integer(0));
}

} // namespace Memory
