// Build-time generator of the object model's data tables from their readable sources.
//
//   ry_object_table_generator names PREDEFINED_NAMES_TXT OUTPUT_H OUTPUT_CPP
//   ry_object_table_generator properties OBJECT_PROPERTIES_TXT KEYWORD_TABLES_TXT OUTPUT_INC
//
// "names" checks the row count of every section, that every stem is a unique identifier and
// that a text repeating an earlier one says so, then writes the name variables and the table
// that fills them. "properties" checks the row and id counts, that every keyword names its id
// in the keyword tables, that each form is complete and names a declared descriptor of the
// kind its value type needs, and that no row can never be found, then writes the rows as one
// macro call each, for the file that binds their accessors.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

bool Number(const std::string &text, unsigned long &r_value)
{
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    r_value = std::stoul(text);
    return true;
}

std::string Lower(std::string text)
{
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string> Fields(const std::string &line)
{
    std::istringstream stream(line);
    std::vector<std::string> fields;
    std::string field;
    while (stream >> field && field[0] != '#')
        fields.push_back(field);
    return fields;
}

std::string Trim(const std::string &text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

class Source
{
  public:
    explicit Source(const char *path) : m_path(path), m_input(path) {}

    bool IsOpen() const { return bool(m_input); }
    bool Next(std::string &r_line)
    {
        while (std::getline(m_input, r_line))
        {
            m_line++;
            std::string trimmed = Trim(r_line);
            if (!trimmed.empty() && trimmed[0] != '#') return true;
        }
        return false;
    }
    bool Fail(const std::string &message) const
    {
        std::fprintf(stderr, "%s:%u: %s\n", m_path, m_line, message.c_str());
        return false;
    }

  private:
    const char *m_path;
    std::ifstream m_input;
    unsigned m_line = 0;
};

bool WriteFile(const char *path, const std::string &text)
{
    std::ofstream output(path);
    output << text;
    output.close();
    if (output) return true;
    std::fprintf(stderr, "%s: cannot be written\n", path);
    return false;
}

std::string BaseName(const char *path)
{
    std::string name = path;
    return name.substr(name.find_last_of('/') + 1);
}

// --- predefined names -------------------------------------------------------------------------

struct NameRow
{
    std::string stem;
    std::string text;
};

bool ReadNames(const char *path, std::vector<NameRow> &r_rows)
{
    Source source(path);
    if (!source.IsOpen()) return source.Fail("cannot be read");
    std::string line;
    std::set<std::string> stems, texts;
    unsigned long stated = 0;
    size_t section_start = 0;
    bool in_section = false;
    auto close_section = [&]()
    {
        if (in_section && r_rows.size() - section_start != stated)
            return source.Fail("the section has " + std::to_string(r_rows.size() - section_start) +
                               " rows, not the " + std::to_string(stated) + " it states");
        return true;
    };
    while (source.Next(line))
    {
        std::vector<std::string> fields = Fields(line);
        if (fields[0] == "section")
        {
            if (!close_section()) return false;
            if (fields.size() != 4 || fields[2] != "rows" || !Number(fields[3], stated))
                return source.Fail("expected \"section KIND rows COUNT\"");
            section_start = r_rows.size();
            in_section = true;
            continue;
        }
        if (!in_section) return source.Fail("a row before any section");
        size_t open = line.find('"'), close = line.rfind('"');
        if (open == std::string::npos || close == open)
            return source.Fail("expected STEM \"TEXT\" [again]");
        NameRow row{Trim(line.substr(0, open)), line.substr(open + 1, close - open - 1)};
        std::string rest = Trim(line.substr(close + 1));
        if (row.stem.empty() || !std::isupper(static_cast<unsigned char>(row.stem[0])))
            return source.Fail("a stem begins with a capital letter");
        for (char c : row.stem)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                return source.Fail("a stem is letters and digits");
        for (char c : row.text)
            if (c < 0x20 || c > 0x7E || c == '\\') return source.Fail("texts are printable ASCII");
        if (!stems.insert(row.stem).second)
            return source.Fail("stem " + row.stem + " appears twice");
        bool repeats = !texts.insert(Lower(row.text)).second;
        if (rest != "" && rest != "again") return source.Fail("unexpected \"" + rest + "\"");
        if (repeats && rest != "again")
            return source.Fail("\"" + row.text + "\" repeats an earlier text without \"again\"");
        if (!repeats && rest == "again") return source.Fail("\"again\" on a text that is new");
        r_rows.push_back(row);
    }
    if (!close_section()) return false;
    if (r_rows.empty()) return source.Fail("no rows");
    return true;
}

bool WriteNames(const char *source, const char *header_path, const char *cpp_path,
                const std::vector<NameRow> &rows)
{
    std::string banner =
        "// Generated by ry_object_table_generator from " + BaseName(source) + ". Do not edit.\n";
    std::string header = banner + "#pragma once\n\n#include \"foundation/values/name.h\"\n\n";
    std::string cpp = banner + "#include \"objects/engine/predefined_names_internal.h\"\n\n";
    for (const NameRow &row : rows)
    {
        header += "RY_API RyNameRef kRy" + row.stem + "Name;\n";
        cpp += "RyNameRef kRy" + row.stem + "Name = nullptr;\n";
    }
    cpp += "\nconst RyPredefinedNameRow kRyPredefinedNameRows[] = {\n";
    for (const NameRow &row : rows)
        cpp += "    {\"" + row.text + "\", " + std::to_string(row.text.size()) + ", &kRy" +
               row.stem + "Name},\n";
    cpp += "};\n\nconst size_t kRyPredefinedNameRowCount = " + std::to_string(rows.size()) + ";\n";
    return WriteFile(header_path, header) && WriteFile(cpp_path, cpp);
}

// --- object property rows ---------------------------------------------------------------------

// The property words (type 22) and function words (type 15) of the factor table.
struct FactorWords
{
    std::map<std::string, unsigned long> properties;
    std::set<std::string> functions;
};

bool ReadFactorWords(const char *path, FactorWords &r_words)
{
    Source source(path);
    if (!source.IsOpen()) return source.Fail("cannot be read");
    std::string line;
    unsigned long table = 0, type = 0;
    while (source.Next(line))
    {
        std::vector<std::string> fields = Fields(line);
        if (fields.size() >= 2 && fields[0] == "table" && Number(fields[1], table)) continue;
        if (fields.size() >= 2 && fields[0] == "type" && Number(fields[1], type)) continue;
        unsigned long id;
        if (table != 8 || !Number(fields[0], id)) continue;
        for (size_t i = 1; i < fields.size(); i++)
        {
            if (type == 22) r_words.properties[fields[i]] = id;
            if (type == 15) r_words.functions.insert(fields[i]);
        }
    }
    if (r_words.properties.empty()) return source.Fail("no property words in table 8");
    return true;
}

struct PropertyRow
{
    unsigned long id;
    bool effective, has_effective, array, settable;
    unsigned long type;
    std::string descriptor;
};

bool NeedsDescriptor(unsigned long type)
{
    return type == 22 || type == 23 || type == 24 || type == 35 || (type >= 59 && type <= 61);
}

// The kind of descriptor a value type needs.
std::string DescriptorKind(unsigned long type)
{
    if (type == 22) return "set";
    if (type == 24 || type == 59) return "custom";
    return "enumeration";
}

bool IsValueType(unsigned long type)
{
    return type <= 66 && type != 6 && type != 7 && type != 19 && type != 40 && type != 45;
}

bool CheckKeyword(const Source &source, const FactorWords &words, unsigned long id,
                  const std::string &keyword)
{
    std::string word = keyword;
    size_t plus = keyword.find('+');
    if (plus != std::string::npos)
    {
        std::string modifier = keyword.substr(0, plus);
        if (modifier != "short" && modifier != "abbreviated" && modifier != "long")
            return source.Fail("the modifier \"" + modifier +
                               "\" is not short, abbreviated or long");
        word = keyword.substr(plus + 1);
    }
    if (word == "owner()")
        return words.functions.count("owner") != 0 || source.Fail("no owner function");
    auto found = words.properties.find(word);
    if (found == words.properties.end())
        return source.Fail("\"" + word + "\" is no property word of the keyword tables");
    if (plus == std::string::npos && found->second != id)
        return source.Fail("\"" + word + "\" names property " + std::to_string(found->second) +
                           ", not " + std::to_string(id));
    return true;
}

bool ReadForm(const Source &source, unsigned long id, const std::string &text, PropertyRow &r_row)
{
    std::vector<std::string> fields = Fields(text);
    r_row = PropertyRow{id, false, false, false, false, 0, ""};
    size_t at = 0;
    if (at < fields.size() && (fields[at] == "plain" || fields[at] == "effective"))
    {
        r_row.has_effective = true;
        r_row.effective = fields[at++] == "effective";
    }
    else if (at < fields.size() && fields[at] == "keyed")
    {
        r_row.array = true;
        at++;
    }
    if (at >= fields.size() || !Number(fields[at++], r_row.type) || !IsValueType(r_row.type))
        return source.Fail("expected a value type code in \"" + text + "\"");
    if (NeedsDescriptor(r_row.type))
    {
        if (at >= fields.size() || fields[at].find('.') == std::string::npos)
            return source.Fail("type " + std::to_string(r_row.type) + " needs a descriptor");
        r_row.descriptor = fields[at++];
    }
    if (at < fields.size() && fields[at] == "set")
    {
        r_row.settable = true;
        at++;
    }
    if (at != fields.size()) return source.Fail("unexpected \"" + fields[at] + "\"");
    return true;
}

// Plain and effective rows come in pairs; no two rows may serve the same request, since the
// later one could never be found.
bool CheckForms(const Source &source, const std::vector<PropertyRow> &forms)
{
    std::set<std::string> keys;
    size_t plain = 0, effective = 0;
    for (const PropertyRow &row : forms)
    {
        if (row.has_effective) (row.effective ? effective : plain)++;
        for (int wanted = 0; wanted < 2; wanted++)
        {
            if (row.has_effective && row.effective != bool(wanted)) continue;
            std::string key = std::to_string(row.array) + "/" + std::to_string(wanted);
            if (!keys.insert(key).second)
                return source.Fail("property " + std::to_string(row.id) +
                                   " has a row that can never be found");
        }
    }
    if (plain != effective)
        return source.Fail("property " + std::to_string(forms[0].id) +
                           " needs one plain row for each effective row");
    return true;
}

bool ReadProperties(const char *path, const FactorWords &words, std::vector<PropertyRow> &r_rows,
                    std::map<std::string, std::string> &r_descriptors)
{
    Source source(path);
    if (!source.IsOpen()) return source.Fail("cannot be read");
    std::string line;
    unsigned long stated_rows = 0, stated_ids = 0;
    bool has_table = false;
    std::set<unsigned long> ids;
    while (source.Next(line))
    {
        std::vector<std::string> fields = Fields(line);
        if (fields[0] == "descriptor")
        {
            unsigned long size = 0;
            bool custom = fields.size() == 4 && fields[1] == "custom" && Number(fields[3], size);
            bool other = fields.size() == 3 && (fields[1] == "set" || fields[1] == "enumeration");
            if (has_table || (!custom && !other) || fields[2].find('.') == std::string::npos)
                return source.Fail("expected \"descriptor KIND NAME [SIZE]\" before the table");
            if (!r_descriptors.emplace(fields[2], fields[1]).second)
                return source.Fail("descriptor " + fields[2] + " is declared twice");
            continue;
        }
        if (fields[0] == "table")
        {
            if (has_table) return source.Fail("one table per file");
            if (fields.size() != 6 || fields[2] != "rows" || !Number(fields[3], stated_rows) ||
                fields[4] != "ids" || !Number(fields[5], stated_ids))
                return source.Fail("expected \"table NAME rows COUNT ids COUNT\"");
            has_table = true;
            continue;
        }
        if (!has_table) return source.Fail("a row before the table line");
        size_t bar = line.find('|');
        std::vector<std::string> head = Fields(line.substr(0, bar));
        unsigned long id;
        if (bar == std::string::npos || head.size() < 2 || !Number(head[0], id) || id > 0xFFFF)
            return source.Fail("expected \"ID KEYWORD ... | FORM, ...\" with a 16-bit id");
        if (!ids.insert(id).second) return source.Fail("property " + head[0] + " appears twice");
        for (size_t i = 1; i < head.size(); i++)
            if (!CheckKeyword(source, words, id, head[i])) return false;
        std::vector<PropertyRow> forms;
        std::istringstream list(line.substr(bar + 1));
        std::string form;
        while (std::getline(list, form, ','))
        {
            PropertyRow row;
            if (!ReadForm(source, id, form, row)) return false;
            forms.push_back(row);
        }
        for (const PropertyRow &row : forms)
        {
            if (row.descriptor.empty()) continue;
            auto declared = r_descriptors.find(row.descriptor);
            if (declared == r_descriptors.end())
                return source.Fail("descriptor " + row.descriptor + " is not declared");
            if (declared->second != DescriptorKind(row.type))
                return source.Fail("type " + std::to_string(row.type) +
                                   " needs a descriptor of kind " + DescriptorKind(row.type) +
                                   ", not " + row.descriptor + " of kind " + declared->second);
        }
        if (!CheckForms(source, forms)) return false;
        r_rows.insert(r_rows.end(), forms.begin(), forms.end());
    }
    if (!has_table) return source.Fail("no table line");
    if (r_rows.size() != stated_rows || ids.size() != stated_ids)
        return source.Fail("the table has " + std::to_string(r_rows.size()) + " rows over " +
                           std::to_string(ids.size()) + " ids, not the " +
                           std::to_string(stated_rows) + " over " + std::to_string(stated_ids) +
                           " it states");
    return true;
}

// "Interface.NamedColor" becomes the macro argument InterfaceNamedColor; rows without a
// descriptor pass None.
std::string DescriptorToken(const std::string &descriptor)
{
    if (descriptor.empty()) return "None";
    std::string token;
    for (char c : descriptor)
        if (c != '.') token += c;
    return token;
}

bool WriteProperties(const char *source, const char *path, const std::vector<PropertyRow> &rows)
{
    std::string text = "// Generated by ry_object_table_generator from " + BaseName(source) +
                       ". Do not edit.\n// RY_PROPERTY_ROW(id, effective, value type, descriptor, "
                       "settable, has effective, array, mode)\n";
    for (const PropertyRow &row : rows)
        text += "RY_PROPERTY_ROW(" + std::to_string(row.id) + ", " +
                (row.effective ? "true" : "false") + ", " + std::to_string(row.type) + ", " +
                DescriptorToken(row.descriptor) + ", " + (row.settable ? "true" : "false") + ", " +
                (row.has_effective ? "true" : "false") + ", " + (row.array ? "true" : "false") +
                ", 0)\n";
    return WriteFile(path, text);
}

} // namespace

int main(int argc, char **argv)
{
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "names" && argc == 5)
    {
        std::vector<NameRow> rows;
        return ReadNames(argv[2], rows) && WriteNames(argv[2], argv[3], argv[4], rows) ? 0 : 1;
    }
    if (command == "properties" && argc == 5)
    {
        FactorWords words;
        std::vector<PropertyRow> rows;
        std::map<std::string, std::string> descriptors;
        return ReadFactorWords(argv[3], words) &&
                       ReadProperties(argv[2], words, rows, descriptors) &&
                       WriteProperties(argv[2], argv[4], rows)
                   ? 0
                   : 1;
    }
    std::fputs("usage: ry_object_table_generator names PREDEFINED_NAMES_TXT OUTPUT_H OUTPUT_CPP\n"
               "       ry_object_table_generator properties OBJECT_PROPERTIES_TXT "
               "KEYWORD_TABLES_TXT OUTPUT_INC\n",
               stderr);
    return 1;
}
