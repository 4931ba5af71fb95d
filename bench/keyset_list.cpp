// SQLite reading the pages of one user's list as keyset queries on the entries table of
// sqlite_entry_schema.h, through its service key's index: the first page from the user's
// first entry, the next page after the last row shown, the last page backwards from the
// user's last entry. Every page reads the columns the list shows, and like the list it keeps
// its last full page at the end of the user's entries.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "bench/entry_workload.h"
#include "bench/paged_list.h"
#include "bench/sqlite_connection.h"
#include "bench/sqlite_entry_schema.h"

namespace vtx::bench {

namespace {

// Where openSqlitePasswordFile keeps its database.
constexpr const char* kDatabaseName = "passwords.db";

const std::string kOrder = "SERVICE COLLATE NOCASE, NAME COLLATE NOCASE";
const std::string kOrderBackwards = "SERVICE COLLATE NOCASE DESC, NAME COLLATE NOCASE DESC";
const std::string kSelectUser =
    "SELECT SERVICE, URL, NAME FROM entries WHERE USER = ?1 COLLATE NOCASE";

std::string firstPageSql() {
    return kSelectUser + " ORDER BY " + kOrder + " LIMIT ?2";
}
// The bound carries the collation: with COLLATE on the columns of a row value SQLite reads
// the user's whole index range instead of seeking to the bound.
std::string nextPageSql() {
    return kSelectUser + " AND (SERVICE, NAME) > (?3 COLLATE NOCASE, ?4 COLLATE NOCASE) ORDER BY " +
           kOrder + " LIMIT ?2";
}
std::string lastPageSql() {
    return kSelectUser + " ORDER BY " + kOrderBackwards + " LIMIT ?2";
}

std::string columnText(sqlite3_stmt& statement, int column) {
    const auto* text = sqlite3_column_text(&statement, column);
    return text == nullptr
               ? std::string()
               : std::string(reinterpret_cast<const char*>(text),
                             static_cast<std::size_t>(sqlite3_column_bytes(&statement, column)));
}

class KeysetList final : public PagedList {
public:
    KeysetList(const std::filesystem::path& directory, std::string user, int rows)
        : m_db((directory / kDatabaseName).string(), "DELETE", ""),
          m_user(std::move(user)),
          m_rows(rows) {
        scrollTop();
    }

    void pageDown() override {
        if (m_page.empty()) return;
        const std::vector<std::string> last = m_page.back();
        sqlite3_stmt& next = prepared(m_next, nextPageSql());
        m_db.bindText(next, 3, last.at(0));
        m_db.bindText(next, 4, last.at(2));
        ShownRows read = readPage(next);
        // Like the list, the page moves on by the rows read and keeps its size.
        m_page.insert(m_page.end(), std::make_move_iterator(read.begin()),
                      std::make_move_iterator(read.end()));
        if (m_page.size() > static_cast<std::size_t>(m_rows))
            m_page.erase(m_page.begin(), m_page.end() - m_rows);
    }
    void scrollBottom() override {
        m_page = readPage(prepared(m_last, lastPageSql()));
        std::reverse(m_page.begin(), m_page.end());
    }
    void scrollTop() override { m_page = readPage(prepared(m_first, firstPageSql())); }
    ShownRows shown() const override { return m_page; }

private:
    // Statements are prepared on first use, so that opening costs what the first page needs.
    sqlite3_stmt& prepared(Statement& statement, const std::string& sql) {
        if (!statement) statement = m_db.prepare(sql);
        return *statement;
    }

    ShownRows readPage(sqlite3_stmt& query) {
        m_db.bindText(query, 1, m_user);
        if (sqlite3_bind_int(&query, 2, m_rows) != SQLITE_OK) m_db.fail("bind");
        ShownRows page;
        int stepped = SQLITE_ROW;
        while ((stepped = sqlite3_step(&query)) == SQLITE_ROW)
            page.push_back({columnText(query, 0), columnText(query, 1), columnText(query, 2)});
        m_db.finish(query, stepped, "select");
        return page;
    }

    SqliteConnection m_db;  // first: closed after the statements are finalized
    std::string m_user;
    int m_rows;
    Statement m_first;
    Statement m_next;
    Statement m_last;
    ShownRows m_page;
};

}  // namespace

std::unique_ptr<PagedList> openKeysetList(const std::filesystem::path& directory,
                                          const std::string& user, int rows) {
    return std::make_unique<KeysetList>(directory, user, rows);
}

}  // namespace vtx::bench
