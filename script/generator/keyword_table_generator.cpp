// Build-time generator of the keyword tables from their readable source.
//
//   ry_keyword_table_generator KEYWORD_TABLES_TXT OUTPUT_CPP PROPERTY_IDS_H
//   ry_keyword_table_generator --error-numbers ERROR_NUMBERS_TXT OUTPUT_H
//
// Reads the table source (its format is described at its top), checks every stated row count,
// that each table index appears once, that no word appears twice in one table and that no word
// is longer than the scanner's lookup buffer, sorts each table in the lookup's order and writes
// the tables as C++ whose string literals stay ASCII. The property words' names and parse kinds
// become the header of property ids.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "script/generator/error_number_table.h"
#include "script/generator/property_ids.h"
#include "script/keyword_tables.h"

namespace
{

struct Row
{
    std::string name;
    unsigned long type;
    unsigned long id;
};

struct Table
{
    unsigned long stated_count = 0;
    std::vector<Row> rows;
};

// A group of rows under one "type" line, with the count it states (0 when it states none).
struct TypeGroup
{
    unsigned long type = 0;
    unsigned long stated_count = 0;
    size_t first_row = 0;
};

class Reader
{
  public:
    Reader(const char *path, PropertyIds &r_properties) : m_path(path), m_properties(r_properties)
    {
    }

    bool Fail(const std::string &message) const
    {
        std::fprintf(stderr, "%s:%u: %s\n", m_path, m_line, message.c_str());
        return false;
    }

    bool Read(std::map<unsigned long, Table> &r_tables)
    {
        std::ifstream input(m_path);
        if (!input) return Fail("cannot be read");
        std::string line;
        Table *table = nullptr;
        unsigned long table_index = 0;
        bool has_type = false;
        TypeGroup group;
        while (std::getline(input, line))
        {
            m_line++;
            std::vector<std::string> fields = Fields(line);
            if (fields.empty()) continue;
            if (fields[0] == "table")
            {
                if (table != nullptr &&
                    (!CheckGroup(*table, group, has_type) || !CheckTable(table_index, *table)))
                    return false;
                if (fields.size() != 4 || fields[2] != "rows" || !Number(fields[1], table_index) ||
                    table_index >= kRyKeywordTableCount)
                    return Fail("expected \"table INDEX rows COUNT\" with an index below 34");
                if (r_tables.count(table_index) != 0)
                    return Fail("table " + fields[1] + " appears twice");
                table = &r_tables[table_index];
                if (!Number(fields[3], table->stated_count)) return Fail("bad row count");
                has_type = false;
            }
            else if (fields[0] == "type")
            {
                if (table == nullptr) return Fail("\"type\" outside a table");
                if (!CheckGroup(*table, group, has_type)) return false;
                group = TypeGroup();
                group.first_row = table->rows.size();
                bool counted = fields.size() == 4 && fields[2] == "rows" &&
                               Number(fields[3], group.stated_count);
                if ((fields.size() != 2 && !counted) || !Number(fields[1], group.type))
                    return Fail("expected \"type TYPE [rows COUNT]\"");
                has_type = true;
            }
            else if (fields[0] == "property")
            {
                unsigned long id;
                std::string error;
                if (fields.size() < 2 || !Number(fields[1], id))
                    return Fail("expected \"property ID NAME [KIND]\"");
                if (!m_properties.Add(id, {fields.begin() + 2, fields.end()}, error))
                    return Fail(error);
            }
            else
            {
                if (!has_type) return Fail("a row before any \"type\" line");
                unsigned long id;
                if (fields.size() < 2 || !Number(fields[0], id) || id > 0xFFFF)
                    return Fail("expected \"ID NAME [SYNONYM ...]\" with a 16-bit id");
                if (!ReadPropertyName(table_index, group.type, id, fields)) return false;
                for (size_t i = 1; i < fields.size(); i++)
                {
                    std::string name;
                    if (!Unescape(fields[i], name)) return false;
                    table->rows.push_back({name, group.type, id});
                }
            }
        }
        if (table == nullptr) return Fail("no tables");
        if (!CheckGroup(*table, group, has_type) || !CheckTable(table_index, *table)) return false;
        if (r_tables.size() != kRyKeywordTableCount) return Fail("expected all 34 tables");
        return true;
    }

  private:
    // A property word's row ends in "| NAME [KIND]", which is taken off its words; no other
    // row has one.
    bool ReadPropertyName(unsigned long table_index, unsigned long type, unsigned long id,
                          std::vector<std::string> &r_fields) const
    {
        auto bar = std::find(r_fields.begin(), r_fields.end(), "|");
        bool property = table_index == kRyKeywordTableFactors && type == kRyKeywordTypeProperty;
        if (!property)
            return bar == r_fields.end() || Fail("\"|\" is for the rows of property words");
        if (bar == r_fields.end())
            return Fail("property " + std::to_string(id) + " needs \"| NAME [KIND]\"");
        std::string error;
        if (bar == r_fields.begin() + 1 || !m_properties.Add(id, {bar + 1, r_fields.end()}, error))
            return Fail(error.empty() ? "a property row needs its words before \"|\"" : error);
        r_fields.erase(bar, r_fields.end());
        return true;
    }

    // Whitespace-separated fields up to a field that begins with "#".
    static std::vector<std::string> Fields(const std::string &line)
    {
        std::istringstream stream(line);
        std::vector<std::string> fields;
        std::string field;
        while (stream >> field && field[0] != '#')
            fields.push_back(field);
        return fields;
    }

    static bool Number(const std::string &text, unsigned long &r_value)
    {
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
        r_value = std::stoul(text);
        return true;
    }

    bool Unescape(const std::string &field, std::string &r_name) const
    {
        for (size_t i = 0; i < field.size(); i++)
        {
            unsigned char c = static_cast<unsigned char>(field[i]);
            if (c < 0x21 || c > 0x7E) return Fail("names are written in printable ASCII");
            if (c != '\\')
            {
                r_name += char(c);
                continue;
            }
            std::string digits = field.substr(i + 1, 3);
            if (digits.size() != 3 || digits[0] != 'x' ||
                !std::isxdigit(static_cast<unsigned char>(digits[1])) ||
                !std::isxdigit(static_cast<unsigned char>(digits[2])))
                return Fail("\"\\\" must begin an escape \"\\xHH\"");
            unsigned long byte = std::stoul(digits.substr(1), nullptr, 16);
            if (byte < 0x80) return Fail("escapes are for native bytes above 0x7F");
            r_name += char(byte);
            i += 3;
        }
        if (r_name.size() > kRyKeywordNameCapacity)
            return Fail("a name longer than the lookup buffer");
        return true;
    }

    bool CheckGroup(const Table &table, const TypeGroup &group, bool has_type) const
    {
        size_t rows = table.rows.size() - group.first_row;
        if (has_type && group.stated_count != 0 && rows != group.stated_count)
            return Fail("type " + std::to_string(group.type) + " has " + std::to_string(rows) +
                        " rows, not the " + std::to_string(group.stated_count) + " it states");
        return true;
    }

    bool CheckTable(unsigned long index, const Table &table) const
    {
        if (table.rows.size() != table.stated_count)
            return Fail("table " + std::to_string(index) + " has " +
                        std::to_string(table.rows.size()) + " rows, not the " +
                        std::to_string(table.stated_count) + " it states");
        return true;
    }

    const char *m_path;
    PropertyIds &m_properties;
    unsigned m_line = 0;
};

bool Before(const Row &left, const Row &right)
{
    return RyKeywordCompare(left.name.c_str(), right.name.c_str(), uint32_t(right.name.size())) < 0;
}

bool Equivalent(const Row &left, const Row &right)
{
    return left.name.size() == right.name.size() &&
           RyKeywordCompare(left.name.c_str(), right.name.c_str(), uint32_t(right.name.size())) ==
               0;
}

// A C string literal of the name; bytes above 0x7E as octal escapes, which never run on into
// the characters after them.
std::string Literal(const std::string &name)
{
    std::string literal = "\"";
    for (char c : name)
    {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte > 0x7E || c == '"' || c == '\\')
        {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            literal += escape;
        }
        else
            literal += c;
    }
    return literal + "\"";
}

bool Write(const char *path, const char *source, const std::map<unsigned long, Table> &tables)
{
    std::ofstream output(path);
    std::string file = source;
    file = file.substr(file.find_last_of('/') + 1);
    output << "// Generated by ry_keyword_table_generator from " << file << ". Do not edit.\n"
           << "#include \"script/keyword_tables.h\"\n\nnamespace\n{\n";
    for (const auto &[index, table] : tables)
    {
        output << "\nconst RyKeywordRow kTable" << index << "[] = {\n";
        for (const Row &row : table.rows)
            output << "    {" << Literal(row.name) << ", RyKeywordType(" << row.type << "), "
                   << row.id << "},\n";
        output << "};\n";
    }
    output
        << "\n} // namespace\n\nconst RyKeywordTable kRyKeywordTables[kRyKeywordTableCount] = {\n";
    for (const auto &[index, table] : tables)
        output << "    {kTable" << index << ", " << table.rows.size() << "},\n";
    output << "};\n";
    output.close();
    if (!output)
    {
        std::fprintf(stderr, "%s: cannot be written\n", path);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::string(argv[1]) == "--error-numbers")
        return RyErrorNumberTableGenerate(argv[2], argv[3]) ? 0 : 1;
    if (argc != 4)
    {
        std::fputs(
            "usage: ry_keyword_table_generator KEYWORD_TABLES_TXT OUTPUT_CPP PROPERTY_IDS_H\n"
            "       ry_keyword_table_generator --error-numbers ERROR_NUMBERS_TXT OUTPUT_H\n",
            stderr);
        return 1;
    }
    std::map<unsigned long, Table> tables;
    PropertyIds properties;
    if (!Reader(argv[1], properties).Read(tables)) return 1;
    for (auto &[index, table] : tables)
    {
        std::stable_sort(table.rows.begin(), table.rows.end(), Before);
        auto twin = std::adjacent_find(table.rows.begin(), table.rows.end(), Equivalent);
        if (twin != table.rows.end())
        {
            std::fprintf(stderr, "%s: table %lu holds \"%s\" twice\n", argv[1], index,
                         twin->name.c_str());
            return 1;
        }
    }
    return Write(argv[2], argv[1], tables) && properties.Write(argv[3], argv[1]) ? 0 : 1;
}
