// The registry over SQLite. A key is a row naming its parent; a value a row naming its key. Each
// name is stored twice, as given and folded to upper case, and the folded form is what the
// unique indexes and lookups use, so that names compare caselessly and keep their case. Every
// statement is prepared once with bound parameters; text from the caller never becomes SQL.
#include "platform/host/host_registry.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <new>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "platform/host/host_faults.h"
#include "platform/host/host_utf8_internal.h"

// Indexes both kStatements and the handle's statements array, so the order here must match the
// order of the SQL texts. kStatementCount stays last, as the size of both.
enum HostRegistryStatement : uint32_t
{
    kStatementFindKey,
    kStatementAddKey,
    kStatementListKeys,
    kStatementFindValue,
    kStatementSetValue,
    kStatementDeleteValue,
    kStatementDeleteKeys,
    kStatementDeleteValues,
    kStatementBegin,
    kStatementCommit,
    kStatementRollback,
    kStatementCount,
};

// One open store. The calls on a handle share its prepared statements, and the connection is
// opened without SQLite's own mutex, so two threads must not use one handle at the same time.
struct HostRegistry
{
    sqlite3 *database;
    sqlite3_stmt *statements[kStatementCount];
};

namespace
{

// Run at every open, where IF NOT EXISTS keeps the tables already there. A top-level key has
// parent 0, an id that no row gets, since SQLite numbers an empty table's rows from 1.
const char *const kSchema = "PRAGMA journal_mode=WAL;"
                            "PRAGMA synchronous=NORMAL;"
                            "CREATE TABLE IF NOT EXISTS keys("
                            " id INTEGER PRIMARY KEY, parent INTEGER NOT NULL,"
                            " name TEXT NOT NULL, folded TEXT NOT NULL,"
                            " UNIQUE(parent, folded));"
                            "CREATE TABLE IF NOT EXISTS entries("
                            " key INTEGER NOT NULL, name TEXT NOT NULL, folded TEXT NOT NULL,"
                            " type INTEGER NOT NULL, data BLOB NOT NULL,"
                            " PRIMARY KEY(key, folded)) WITHOUT ROWID;";

// The keys below a key, the key itself included.
#define RY_KEY_TREE                                                                                \
    "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL"                                              \
    " SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id) "

// Setting a value that exists replaces its type and data but not its name: written first as "Path"
// and then as "PATH", it stays "Path". BEGIN IMMEDIATE takes the write lock at the start, so what
// a change looks up cannot be altered by another process before it commits.
const char *const kStatements[kStatementCount] = {
    "SELECT id FROM keys WHERE parent = ?1 AND folded = ?2",
    "INSERT INTO keys(parent, name, folded) VALUES(?1, ?2, ?3)",
    "SELECT name FROM keys WHERE parent = ?1 ORDER BY folded",
    "SELECT type, data FROM entries WHERE key = ?1 AND folded = ?2",
    "INSERT INTO entries(key, name, folded, type, data) VALUES(?1, ?2, ?3, ?4, ?5)"
    " ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data",
    "DELETE FROM entries WHERE key = ?1 AND folded = ?2",
    RY_KEY_TREE "DELETE FROM keys WHERE id IN tree",
    RY_KEY_TREE "DELETE FROM entries WHERE key IN tree",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

// A damaged or foreign file is an input/output error; the rest keep their nearest kind.
int CodeOfResult(sqlite3 *database, int result)
{
    // An extended result code keeps its primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xff is 5, SQLITE_BUSY.
    switch (result & 0xff)
    {
    case SQLITE_NOMEM:
        return ENOMEM;
    case SQLITE_FULL:
        return ENOSPC;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return EBUSY;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return EACCES;
    case SQLITE_TOOBIG:
        return EFBIG;
    case SQLITE_CANTOPEN:
    {
        // The system's own code for the failed open says more than SQLite's, so it is preferred
        // when there is one.
        int code = database != nullptr ? sqlite3_system_errno(database) : 0;
        return code != 0 ? code : EACCES;
    }
    default:
        return EIO;
    }
}

// Answers false in every case, so that a caller can set errno and return in one statement.
bool Fail(HostRegistry *registry, int result)
{
    errno = CodeOfResult(registry->database, result);
    return false;
}

// Made at the first call and kept for the life of the process. It is null when the system has no
// such locale, and Fold then changes only the ASCII letters.
locale_t UnicodeLocale()
{
    static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    return locale;
}

// Appends the code point in UTF-8.
void Encode(uint32_t point, std::string &r_text)
{
    // The ranges give one to four bytes. U+00E9 takes two: 0xc0 | 3 = 0xc3, then 0x80 | 0x29 =
    // 0xa9.
    if (point < 0x80)
        r_text += char(point);
    else if (point < 0x800)
    {
        r_text += char(0xc0 | (point >> 6));
        r_text += char(0x80 | (point & 0x3f));
    }
    else if (point < 0x10000)
    {
        r_text += char(0xe0 | (point >> 12));
        r_text += char(0x80 | ((point >> 6) & 0x3f));
        r_text += char(0x80 | (point & 0x3f));
    }
    else
    {
        r_text += char(0xf0 | (point >> 18));
        r_text += char(0x80 | ((point >> 12) & 0x3f));
        r_text += char(0x80 | ((point >> 6) & 0x3f));
        r_text += char(0x80 | (point & 0x3f));
    }
}

// The name in upper case, one code point at a time; false when it is not UTF-8.
bool Fold(const char *name, size_t length, std::string &r_folded)
{
    locale_t locale = UnicodeLocale();
    auto *bytes = reinterpret_cast<const uint8_t *>(name);
    // The loop has no step of its own: HostUtf8Next moves the position on. The result is appended,
    // so callers pass an empty string, and after a failure it holds the part folded so far.
    for (size_t at = 0; at < length;)
    {
        uint32_t point;
        if (!HostUtf8Next(bytes, length, at, point)) return false;
        // This maps one code point to one code point, so an upper-case form that needs several
        // letters is not produced.
        if (locale != locale_t(0))
            point = uint32_t(towupper_l(wint_t(point), locale));
        else if (point >= 'a' && point <= 'z')
            point -= 'a' - 'A';
        Encode(point, r_folded);
    }
    return true;
}

struct Name
{
    std::string text;
    std::string folded;
};

// The names of a key path; an empty path or an empty name between separators is invalid.
bool SplitKey(const char *key, std::vector<Name> &r_names)
{
    // "A\B" gives two names, while "\A", "A\" and "A\\B" each hold an empty name and fail. On
    // success there is at least one name, so FindKey never answers the root's 0 for a key that
    // exists.
    const char *at = key;
    for (;;)
    {
        const char *end = std::strchr(at, '\\');
        size_t length = end == nullptr ? std::strlen(at) : size_t(end - at);
        Name name;
        name.text.assign(at, length);
        if (length == 0 || !Fold(at, length, name.folded))
        {
            errno = EINVAL;
            return false;
        }
        r_names.push_back(std::move(name));
        if (end == nullptr) return true;
        at = end + 1;
    }
}

// False means an error only; running out of rows is true with r_row false. After a row the
// statement stays active so that its columns can be read, and the caller must step it on or reset
// it. At the end or on an error it is reset here.
bool Step(HostRegistry *registry, HostRegistryStatement which, bool &r_row)
{
    sqlite3_stmt *statement = registry->statements[which];
    int result = sqlite3_step(statement);
    if (result == SQLITE_ROW)
    {
        r_row = true;
        return true;
    }
    r_row = false;
    sqlite3_reset(statement);
    if (result == SQLITE_DONE) return true;
    return Fail(registry, result);
}

// A reset alone keeps the old bindings, which may point at text the previous caller has since
// freed, so they are cleared too. The caller binds anew before stepping.
sqlite3_stmt *Start(HostRegistry *registry, HostRegistryStatement which)
{
    sqlite3_stmt *statement = registry->statements[which];
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return statement;
}

// For the statements without parameters: begin, commit and rollback.
bool Run(HostRegistry *registry, HostRegistryStatement which)
{
    Start(registry, which);
    bool row;
    return Step(registry, which, row);
}

// The key's id, 0 when missing; with create, missing keys are added.
bool FindKey(HostRegistry *registry, const std::vector<Name> &names, bool create,
             sqlite3_int64 &r_id)
{
    // Walks down from the root, each id found being the parent of the next search. For "A\B", if
    // (0, "A") finds id 4, the next search is (4, "B").
    sqlite3_int64 id = 0;
    for (const Name &name : names)
    {
        sqlite3_stmt *find = Start(registry, kStatementFindKey);
        sqlite3_bind_int64(find, 1, id);
        // SQLITE_STATIC makes SQLite read the caller's bytes in place, so they must stay alive and
        // unchanged until the statement has run.
        sqlite3_bind_text(find, 2, name.folded.data(), int(name.folded.size()), SQLITE_STATIC);
        bool row;
        if (!Step(registry, kStatementFindKey, row)) return false;
        if (row)
        {
            id = sqlite3_column_int64(find, 0);
            // Without this reset, the search for the last name would stay active after the return
            // and keep its read of the database open.
            sqlite3_reset(find);
            continue;
        }
        // A missing key is no error here: the answer is true with id 0, and each caller decides
        // whether that is a failure.
        if (!create)
        {
            r_id = 0;
            return true;
        }
        // Adding happens name by name, so callers that pass create do it inside InTransaction; a
        // failure halfway down a path then leaves none of its new keys behind.
        sqlite3_stmt *add = Start(registry, kStatementAddKey);
        sqlite3_bind_int64(add, 1, id);
        sqlite3_bind_text(add, 2, name.text.data(), int(name.text.size()), SQLITE_STATIC);
        sqlite3_bind_text(add, 3, name.folded.data(), int(name.folded.size()), SQLITE_STATIC);
        if (!Step(registry, kStatementAddKey, row)) return false;
        id = sqlite3_last_insert_rowid(registry->database);
    }
    r_id = id;
    return true;
}

// Runs the change in one transaction, rolled back when it fails.
template <typename Change> bool InTransaction(HostRegistry *registry, Change change)
{
    // When the begin fails there is no transaction yet, so this returns without a rollback.
    if (HostFaultHit(kHostFaultWrite) || !Run(registry, kStatementBegin)) return false;
    if (change() && Run(registry, kStatementCommit)) return true;
    // The rollback can set errno itself, so the code of the first failure is kept across it. A
    // change that answers NotFound therefore still reaches the caller as ENOENT.
    int code = errno;
    (void)Run(registry, kStatementRollback);
    errno = code;
    return false;
}

bool NotFound()
{
    errno = ENOENT;
    return false;
}

// Makes the folders above the last slash and leaves the last name to SQLite: "/a/b/c.db" makes
// "/a", then "/a/b". The search starts at 1 so that a leading slash does not yield an empty folder
// name.
bool MakeFolders(const std::string &path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
    {
        std::string folder = path.substr(0, slash);
        // A folder that exists already is fine, also when another process made it a moment ago.
        // New ones are open to their owner alone.
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

} // namespace

// Works out the path without touching the disk. The text comes from strdup, so the caller releases
// it with free.
bool HostRegistryGetDefaultPath(char *&r_path)
{
    std::string path;
    const char *config = std::getenv("XDG_CONFIG_HOME");
    const char *home = std::getenv("HOME");
    // A variable that is unset or holds a relative path is passed over, so the store's place never
    // depends on the current folder.
    if (config != nullptr && config[0] == '/')
        path = config;
    else if (home != nullptr && home[0] == '/')
        path = std::string(home) + "/.config";
    else
    {
        errno = ENOENT;
        return false;
    }
    path += "/vantrel/registry.db";
    r_path = strdup(path.c_str());
    if (r_path == nullptr) errno = ENOMEM;
    return r_path != nullptr;
}

HostRegistry *HostRegistryOpen(const char *path)
{
    if (HostFaultHit(kHostFaultOpen) || !MakeFolders(path)) return nullptr;
    // The braces set every pointer to null, so HostRegistryClose can clean up after a failure at
    // any later step; finalizing a null statement does nothing.
    auto *registry = new (std::nothrow) HostRegistry{};
    if (registry == nullptr)
    {
        errno = ENOMEM;
        return nullptr;
    }
    int result =
        sqlite3_open_v2(path, &registry->database,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result == SQLITE_OK)
    {
        sqlite3_extended_result_codes(registry->database, 1);
        // Another engine process may be changing the store at the same moment.
        sqlite3_busy_timeout(registry->database, 5000);
        // The schema can itself meet another process's lock, so the timeout is set before it runs.
        // A lock held longer than the 5000 milliseconds ends as EBUSY.
        result = sqlite3_exec(registry->database, kSchema, nullptr, nullptr, nullptr);
    }
    // Preparing comes after the schema, since SQLite compiles a statement against tables that must
    // exist by then. The first failure ends the loop.
    for (uint32_t i = 0; result == SQLITE_OK && i < kStatementCount; i++)
        result = sqlite3_prepare_v3(registry->database, kStatements[i], -1,
                                    SQLITE_PREPARE_PERSISTENT, &registry->statements[i], nullptr);
    if (result != SQLITE_OK)
    {
        // The code is worked out while the database is still open, because it may ask the
        // connection for the system's error, and is put in errno only after the close, which could
        // overwrite it.
        int code = CodeOfResult(registry->database, result);
        HostRegistryClose(registry);
        errno = code;
        return nullptr;
    }
    return registry;
}

void HostRegistryClose(HostRegistry *registry)
{
    // Statements go first: sqlite3_close refuses to close a connection that still has prepared
    // statements.
    for (sqlite3_stmt *statement : registry->statements)
        sqlite3_finalize(statement);
    sqlite3_close(registry->database);
    delete registry;
}

// A key that exists already is a success: FindKey finds each name and adds nothing.
bool HostRegistryCreateKey(HostRegistry *registry, const char *key)
{
    std::vector<Name> names;
    if (!SplitKey(key, names)) return false;
    return InTransaction(registry,
                         [&]
                         {
                             sqlite3_int64 id;
                             return FindKey(registry, names, true, id);
                         });
}

// A missing key answers true with r_exists false; false is kept for an invalid path or a failing
// store, and r_exists is then not set.
bool HostRegistryHasKey(HostRegistry *registry, const char *key, bool &r_exists)
{
    std::vector<Name> names;
    sqlite3_int64 id;
    if (!SplitKey(key, names) || !FindKey(registry, names, false, id)) return false;
    r_exists = id != 0;
    return true;
}

bool HostRegistryDeleteKey(HostRegistry *registry, const char *key)
{
    std::vector<Name> names;
    if (!SplitKey(key, names)) return false;
    return InTransaction(registry,
                         [&]
                         {
                             sqlite3_int64 id;
                             if (!FindKey(registry, names, false, id)) return false;
                             if (id == 0) return NotFound();
                             // Values go before keys because both statements find the subtree
                             // through the keys' parent links. With the keys deleted first, the
                             // walk would reach only the key itself and the values of its subkeys
                             // would stay behind.
                             sqlite3_bind_int64(Start(registry, kStatementDeleteValues), 1, id);
                             bool row;
                             if (!Step(registry, kStatementDeleteValues, row)) return false;
                             sqlite3_bind_int64(Start(registry, kStatementDeleteKeys), 1, id);
                             return Step(registry, kStatementDeleteKeys, row);
                         });
}

// Visits the direct subkeys only, ordered by their folded names. A visitor that answers false ends
// the walk and makes the whole call false, with errno as the visitor left it.
bool HostRegistryListKeys(HostRegistry *registry, const char *key,
                          bool (*visit)(void *context, const char *name), void *context)
{
    std::vector<Name> names;
    sqlite3_int64 id;
    if (!SplitKey(key, names) || !FindKey(registry, names, false, id)) return false;
    if (id == 0) return NotFound();
    // The names are taken first, so that the visitor may change the store.
    std::vector<std::string> found;
    sqlite3_stmt *list = Start(registry, kStatementListKeys);
    sqlite3_bind_int64(list, 1, id);
    for (;;)
    {
        bool row;
        if (!Step(registry, kStatementListKeys, row)) return false;
        // The step that found no more rows has also reset the statement, so it is free for use
        // when the visitor calls back into the registry.
        if (!row) break;
        found.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(list, 0)),
                           size_t(sqlite3_column_bytes(list, 0)));
    }
    for (const std::string &name : found)
        if (!visit(context, name.c_str())) return false;
    return true;
}

bool HostRegistrySetValue(HostRegistry *registry, const char *key, const char *name, uint32_t type,
                          const void *bytes, size_t size)
{
    std::vector<Name> names;
    Name value{name, {}};
    // An empty value name is accepted, unlike an empty key name, since folding no bytes succeeds.
    // Fold leaves errno alone, so the code is set here for both checks.
    if (!SplitKey(key, names) || !Fold(name, value.text.size(), value.folded))
    {
        errno = EINVAL;
        return false;
    }
    // SQLite takes the size as an int, so a larger one would not survive the cast below. A smaller
    // size can still exceed SQLite's own limit, which gives EFBIG as well.
    if (size > 0x7fffffff)
    {
        errno = EFBIG;
        return false;
    }
    return InTransaction(
        registry,
        [&]
        {
            sqlite3_int64 id;
            // Missing keys are made in the same transaction as the value, so a failed write leaves
            // no new keys.
            if (!FindKey(registry, names, true, id)) return false;
            sqlite3_stmt *set = Start(registry, kStatementSetValue);
            sqlite3_bind_int64(set, 1, id);
            sqlite3_bind_text(set, 2, value.text.data(), int(value.text.size()), SQLITE_STATIC);
            sqlite3_bind_text(set, 3, value.folded.data(), int(value.folded.size()), SQLITE_STATIC);
            sqlite3_bind_int64(set, 4, type);
            // A null pointer would bind SQL NULL, which the data column refuses, so a value of
            // size 0 passes a pointer that is not null and is stored as a blob of no bytes.
            sqlite3_bind_blob(set, 5, size > 0 ? bytes : "", int(size), SQLITE_STATIC);
            bool row;
            return Step(registry, kStatementSetValue, row);
        });
}

bool HostRegistryQueryValue(HostRegistry *registry, const char *key, const char *name,
                            uint32_t &r_type, uint8_t *&r_bytes, size_t &r_size)
{
    std::vector<Name> names;
    std::string folded;
    if (!SplitKey(key, names) || !Fold(name, std::strlen(name), folded))
    {
        errno = EINVAL;
        return false;
    }
    if (HostFaultHit(kHostFaultRead)) return false;
    sqlite3_int64 id;
    if (!FindKey(registry, names, false, id)) return false;
    // A missing key and a missing value both end as ENOENT, so the caller cannot tell them apart
    // by the code.
    if (id == 0) return NotFound();
    sqlite3_stmt *find = Start(registry, kStatementFindValue);
    sqlite3_bind_int64(find, 1, id);
    sqlite3_bind_text(find, 2, folded.data(), int(folded.size()), SQLITE_STATIC);
    bool row;
    if (!Step(registry, kStatementFindValue, row)) return false;
    if (!row) return NotFound();
    auto type = uint32_t(sqlite3_column_int64(find, 0));
    // The pointer belongs to SQLite and holds only until the statement is stepped or reset, so the
    // bytes are copied before the reset below.
    const void *data = sqlite3_column_blob(find, 1);
    auto size = size_t(sqlite3_column_bytes(find, 1));
    // A value of size 0 is a success with a null pointer. Otherwise the caller gets a malloc block
    // to release with free.
    uint8_t *copy = nullptr;
    if (size > 0)
    {
        copy = static_cast<uint8_t *>(std::malloc(size));
        if (copy == nullptr)
        {
            sqlite3_reset(find);
            errno = ENOMEM;
            return false;
        }
        std::memcpy(copy, data, size);
    }
    sqlite3_reset(find);
    // The results are set last, so a failure leaves the caller's variables untouched.
    r_type = type;
    r_bytes = copy;
    r_size = size;
    return true;
}

// Removes the one value and leaves its key in place, even when the key then has no values.
bool HostRegistryDeleteValue(HostRegistry *registry, const char *key, const char *name)
{
    std::vector<Name> names;
    std::string folded;
    if (!SplitKey(key, names) || !Fold(name, std::strlen(name), folded))
    {
        errno = EINVAL;
        return false;
    }
    return InTransaction(registry,
                         [&]
                         {
                             sqlite3_int64 id;
                             if (!FindKey(registry, names, false, id)) return false;
                             if (id == 0) return NotFound();
                             sqlite3_stmt *remove = Start(registry, kStatementDeleteValue);
                             sqlite3_bind_int64(remove, 1, id);
                             sqlite3_bind_text(remove, 2, folded.data(), int(folded.size()),
                                               SQLITE_STATIC);
                             bool row;
                             if (!Step(registry, kStatementDeleteValue, row)) return false;
                             // A DELETE that matches no row also ends normally, so the count of
                             // changed rows is what shows that the value was missing.
                             if (sqlite3_changes(registry->database) == 0) return NotFound();
                             return true;
                         });
}
